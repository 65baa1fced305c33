#pragma once
// ParentalGatePageLink: the actions of a grown-ups button's ParentalGateButtonLock, set by a
// designer field instead of code: the right answer opens `page` in the in-app browser (a web
// address, or a page packed with the game); a wrong answer and closing log one line each.
#include <string>

#include "core/parental_gate.h"

namespace Quorvik {

class ParentalGatePageLink : public kiln::MonoBehaviour {
  KILN_COMPONENT(ParentalGatePageLink, kiln::MonoBehaviour)

 public:
  std::string page;

  void Awake() override;

  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    Base::Fields(t);
    t.add("page", &ParentalGatePageLink::page);
  }

 private:
  bool wired_ = false;
};

}  // namespace Quorvik
