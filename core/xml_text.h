#pragma once
// Text placed into XML element content or attribute values.
#include <string>

namespace Quorvik {

struct XmlText {
  // & < > " ' as entities; control characters that XML 1.0 cannot hold are dropped.
  static std::string Escape(const std::string& text);
};

}  // namespace Quorvik
