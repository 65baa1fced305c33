#pragma once
// The ad networks' identifier lists for the other mobile platform's install attribution, one
// list per ad mediation platform. Kept with the game; nothing on this platform reads them.
#include <string>
#include <vector>

#include "engine/data/field_io.h"
#include "engine/data/field_table.h"

namespace Quorvik {

struct AdNetwork {
  std::string name;
  std::vector<std::string> skadnetworks_ids;
  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    t.add("name", &AdNetwork::name).add("skadnetworks_ids", &AdNetwork::skadnetworks_ids);
  }
};

struct Mediation {
  std::vector<AdNetwork> ad_networks;
  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    t.add("ad_networks", &Mediation::ad_networks);
  }
};

struct Skadnetworks {
  Mediation mediation_1, mediation_2, mediation_3;
  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    t.add("mediation_1", &Skadnetworks::mediation_1)
        .add("mediation_2", &Skadnetworks::mediation_2)
        .add("mediation_3", &Skadnetworks::mediation_3);
  }
};

struct SkadNetworkData {
  Skadnetworks skadnetworks;
  template <class T>
  static void Fields(kiln::FieldTable<T>& t) {
    t.add("skadnetworks", &SkadNetworkData::skadnetworks);
  }
};

}  // namespace Quorvik
