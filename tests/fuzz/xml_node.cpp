// The XML node: any text parsed into a tree, then the tree's text read back and parsed again.
#include <string>

#include "progression/xml_node.h"
#include "tests/fuzz/fuzz_target.h"
#include "tests/fuzz/quiet_log.h"

KILN_FUZZ_TARGET(xml_node) {
  kiln::fuzz::QuietLog();
  std::string text(reinterpret_cast<const char*>(data), size);
  Quorvik::XMLNode root;
  root.Parse(text);
  Quorvik::XMLNode again;
  again.Parse(Quorvik::XMLNode::Clean(text));
  return 0;
}
