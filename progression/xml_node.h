// XMLNode: a small in-memory XML tree with a forgiving single-pass parser, child and attribute
// queries, editing and a console dump. A tree is owned by its root; each node owns its children.
//
// The parser is bounded because documents may come from outside: nesting deeper than
// MAX_DEPTH, an attribute name or value longer than MAX_ATTRIBUTE, a text longer than MAX_TEXT,
// a document type or entity declaration, and a repeated attribute name are refused with one log
// line ("XMLNode::Parse: ..."), and Parse returns false keeping what was read before.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Quorvik {

class XMLNode {
 public:
  static constexpr int MAX_DEPTH = 128;
  static constexpr size_t MAX_ATTRIBUTE = 64 * 1024;
  static constexpr size_t MAX_TEXT = 16 * 1024 * 1024;

  std::string name;
  std::string value;
  std::vector<std::unique_ptr<XMLNode>> children;
  std::map<std::string, std::string> parameters;
  XMLNode* parent = nullptr;

  XMLNode() = default;
  XMLNode(std::string name_, std::string value_) : name(std::move(name_)), value(std::move(value_)) {}
  XMLNode(const XMLNode&) = delete;
  XMLNode& operator=(const XMLNode&) = delete;

  bool HasChild(const std::string& child_name) const;
  XMLNode* GetChild(const std::string& child_name) const;
  std::vector<XMLNode*> GetChildren(const std::string& child_name) const;
  // With a null param_value any value of the attribute matches.
  XMLNode* GetChildWithParameter(const std::string& param_name, const std::string* param_value) const;
  std::string GetParameter(const std::string& param_name, const std::string& default_value) const;

  // The added node, or nullptr when it was refused (no node, or an empty name).
  XMLNode* AddChild(const std::string& _name, const std::string& _value);
  XMLNode* AddChild(std::unique_ptr<XMLNode> _child);
  void RemoveChildWithName(const std::string& _name);

  // Reads the whole file and parses it; a missing file logs one line and returns false.
  bool ReadFromFile(const std::string& filename);
  // Parses into this node: the document's root element becomes a child of this node.
  bool Parse(const std::string& xml_data);
  // The text with white space between tags, declarations and comments removed.
  static std::string Clean(const std::string& xml_data);

  // Writes the subtree to the log; depth 0 prints this node only, a negative depth everything.
  void Print(int depth, int indention) const;
  // The lines Print writes.
  std::vector<std::string> PrintLines(int depth, int indention) const;
};

}  // namespace Quorvik
