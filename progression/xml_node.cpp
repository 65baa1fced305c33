/*
 * Turns XML text into a tree of XMLNode objects and offers lookup, editing and printing on it.
 * ReadFromFile loads the bytes and hands them to Parse, which runs Clean, refuses type
 * declarations and then walks the text once with a small state machine. Parse appends to the
 * children already present and clears nothing, so a reused node keeps its old tree. Lookups see
 * direct children only and return pointers that the tree still owns; removing a node makes them
 * invalid.
 */
#include "progression/xml_node.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/platform/debug.h"

namespace Quorvik {

namespace {

void Refuse(const std::string& why) { kiln::Debug::LogWarning("XMLNode::Parse: " + why + ", parse stopped"); }

// Comparing characters directly keeps the result independent of the locale and defined for
// negative char values, which std::isspace does not accept.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

bool InDeclarationClass(char c) {
  return IsSpace(c) || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '=' || c == '.' || c == '"' || c == '-';
}

// The position may equal s.size(), where only an empty prefix matches; a larger one makes compare
// throw std::out_of_range. Near the end compare shortens the range, so it does not read past the
// text.
bool StartsWith(const std::string& s, size_t at, const char* prefix) { return s.compare(at, std::char_traits<char>::length(prefix), prefix) == 0; }

// White space runs that lie between a ">" and the next "<".
std::string RemoveSpaceBetweenTags(const std::string& in) {
  std::string out;
  out.reserve(in.size());
  for (size_t i = 0; i < in.size();) {
    // Only a run directly after a ">" is a candidate. It is dropped when a "<" follows; before
    // other characters it belongs to the text and is copied whole.
    if (IsSpace(in[i]) && i > 0 && in[i - 1] == '>') {
      size_t j = i;
      while (j < in.size() && IsSpace(in[j])) ++j;
      if (j < in.size() && in[j] == '<') {
        i = j;
        continue;
      }
      out.append(in, i, j - i);
      i = j;
      continue;
    }
    out.push_back(in[i++]);
  }
  return out;
}

// "<?" + one or more of [white space a-z = . 0-9 " -] + "?>".
std::string RemoveDeclarations(const std::string& in) {
  std::string out;
  out.reserve(in.size());
  for (size_t i = 0; i < in.size();) {
    if (StartsWith(in, i, "<?")) {
      size_t j = i + 2;
      while (j < in.size() && InDeclarationClass(in[j])) ++j;
      if (j > i + 2 && StartsWith(in, j, "?>")) {
        i = j + 2;
        continue;
      }
    }
    out.push_back(in[i++]);
  }
  return out;
}

// "<!--" + one or more characters other than ">" + ">".
std::string RemoveComments(const std::string& in) {
  std::string out;
  out.reserve(in.size());
  for (size_t i = 0; i < in.size();) {
    if (StartsWith(in, i, "<!--")) {
      size_t j = i + 4;
      while (j < in.size() && in[j] != '>') ++j;
      if (j > i + 4 && j < in.size()) {
        i = j + 1;
        continue;
      }
    }
    out.push_back(in[i++]);
  }
  return out;
}

// Lowercasing a copy makes the search ignore case. The lambda takes unsigned char because
// std::tolower is undefined for negative values other than EOF.
bool HasDeclarationOfTypes(const std::string& text) {
  std::string lower(text.size(), ' ');
  std::transform(text.begin(), text.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower.find("<!doctype") != std::string::npos || lower.find("<!entity") != std::string::npos;
}

}  // namespace

bool XMLNode::HasChild(const std::string& child_name) const { return GetChild(child_name) != nullptr; }

XMLNode* XMLNode::GetChild(const std::string& child_name) const {
  for (const auto& c : children)
    if (c->name == child_name) return c.get();
  return nullptr;
}

std::vector<XMLNode*> XMLNode::GetChildren(const std::string& child_name) const {
  std::vector<XMLNode*> list;
  for (const auto& c : children)
    if (c->name == child_name) list.push_back(c.get());
  return list;
}

XMLNode* XMLNode::GetChildWithParameter(const std::string& param_name, const std::string* param_value) const {
  for (const auto& c : children) {
    auto it = c->parameters.find(param_name);
    if (it != c->parameters.end() && (!param_value || it->second == *param_value)) return c.get();
  }
  return nullptr;
}

// An attribute that is present but empty returns its empty text, not default_value.
std::string XMLNode::GetParameter(const std::string& param_name, const std::string& default_value) const {
  auto it = parameters.find(param_name);
  return it == parameters.end() ? default_value : it->second;
}

XMLNode* XMLNode::AddChild(const std::string& _name, const std::string& _value) {
  return AddChild(std::make_unique<XMLNode>(_name, _value));
}

// Ownership passes in with the call, so a refused child is destroyed. The returned address stays
// good when children grows, because the vector moves the pointers and not the nodes.
XMLNode* XMLNode::AddChild(std::unique_ptr<XMLNode> _child) {
  if (!_child || _child->name.empty()) return nullptr;
  _child->parent = this;
  children.push_back(std::move(_child));
  return children.back().get();
}

// Removes every direct child of that name, with its subtree. Going from the back keeps erase from
// shifting the indexes still to be visited.
void XMLNode::RemoveChildWithName(const std::string& _name) {
  if (_name.empty()) return;
  for (size_t i = children.size(); i-- > 0;)
    if (children[i]->name == _name) children.erase(children.begin() + static_cast<long>(i));
}

bool XMLNode::ReadFromFile(const std::string& filename) {
  std::ifstream in(filename, std::ios::binary);
  if (!in) {
    kiln::Debug::LogWarning("XMLNode::ReadFromFile: cannot read " + filename);
    return false;
  }
  std::string text;
  char buf[65536];
  // A short last read fails, yet gcount still reports its bytes: a file of 70000 bytes gives
  // 65536, then 4464, then 0, which ends the loop. The size is tested after each block, so reading
  // stops at the first block past the limit.
  while (in.read(buf, sizeof buf) || in.gcount() > 0) {
    text.append(buf, static_cast<size_t>(in.gcount()));
    if (text.size() > MAX_TEXT) {
      Refuse("the file " + filename + " is longer than " + std::to_string(MAX_TEXT) + " bytes");
      return false;
    }
  }
  return Parse(text);
}

std::string XMLNode::Clean(const std::string& xml_data) {
  return RemoveComments(RemoveDeclarations(RemoveSpaceBetweenTags(xml_data)));
}

bool XMLNode::Parse(const std::string& xml_data) {
  if (xml_data.size() > MAX_TEXT) {
    Refuse("the text is longer than " + std::to_string(MAX_TEXT) + " bytes");
    return false;
  }
  const std::string text = Clean(xml_data);
  kiln::Debug::Log(text);
  if (HasDeclarationOfTypes(text)) {
    Refuse("document type and entity declarations are not read");
    return false;
  }
  // State 0 skips to the next "<", 1 reads a tag name, 2 reads text, 3 looks for an attribute, 4
  // reads its name, 5 waits for the opening quote and 6 reads the value. An element with one
  // attribute and some text thus goes through 0, 1, 3, 4, 5, 6, 3, 2 and, at its closing tag, 1
  // and 0.
  int state = 0;
  size_t start = 0;
  std::string pending;
  XMLNode* current = this;
  int depth = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    switch (state) {
      case 0:
        if (c == '<') {
          start = i + 1;
          state = 1;
        }
        break;
      case 1:
        if (c == ' ' || c == '/' || c == '>') {
          if (text[start] == '/') {
            // A closing tag; one at the node Parse was called on has nothing to close.
            if (current != this) {
              // The name in the closing tag is not compared; it closes whichever element is open.
              // State 0 then skips the rest of the tag.
              current = current->parent;
              --depth;
            }
            state = 0;
            break;
          }
          // depth counts the open elements, so 128 may nest and the 129th is refused before its
          // node is made.
          if (depth >= MAX_DEPTH) {
            Refuse("elements nest deeper than " + std::to_string(MAX_DEPTH));
            return false;
          }
          auto node = std::make_unique<XMLNode>(text.substr(start, i - start), "");
          node->parent = current;
          current->children.push_back(std::move(node));
          current = current->children.back().get();
          ++depth;
          if (c == ' ') {
            state = 3;
          } else if (c == '/') {
            // An element closed by a slash takes no content, so its parent becomes current at once
            // and state 0 skips the ">" that follows.
            current = current->parent;
            --depth;
            state = 0;
          } else {
            start = i + 1;
            state = 2;
          }
        } else if (i - start > MAX_ATTRIBUTE) {
          Refuse("an element name is longer than " + std::to_string(MAX_ATTRIBUTE) + " bytes");
          return false;
        }
        break;
      case 2:
        if (c == '<') {
          current->value = text.substr(start, i - start);
          start = i + 1;
          state = 1;
        }
        break;
      case 3:
        if (c == ' ') {
        } else if (c == '/') {
          current = current->parent;
          --depth;
          state = 0;
        } else if (c == '>') {
          start = i + 1;
          state = 2;
        } else {
          start = i;
          state = 4;
        }
        break;
      case 4:
        if (c == '=' || c == ' ') {
          pending = text.substr(start, i - start);
          state = 5;
        } else if (i - start > MAX_ATTRIBUTE) {
          Refuse("an attribute name is longer than " + std::to_string(MAX_ATTRIBUTE) + " bytes");
          return false;
        }
        break;
      case 5:
        if (c == '"') {
          start = i + 1;
          state = 6;
        }
        break;
      case 6:
        if (c == '"') {
          // emplace leaves an existing entry alone and reports false, so the first value stays in
          // the tree when Parse gives up.
          if (!current->parameters.emplace(pending, text.substr(start, i - start)).second) {
            Refuse("the attribute " + pending + " occurs twice on " + current->name);
            return false;
          }
          state = 3;
        } else if (i - start > MAX_ATTRIBUTE) {
          Refuse("an attribute value is longer than " + std::to_string(MAX_ATTRIBUTE) + " bytes");
          return false;
        }
        break;
    }
  }
  return true;
}

std::vector<std::string> XMLNode::PrintLines(int depth, int indention) const {
  std::vector<std::string> lines;
  const std::string tabs(static_cast<size_t>(std::max(0, indention)), '\t');
  lines.push_back(tabs + "Name: " + name + ", value: " + value + ", children count: " + std::to_string(children.size()));
  for (const auto& [k, v] : parameters) lines.push_back(tabs + "  Param: " + k + "=" + v);
  // A negative depth moves further from 0 with each level and so prints down to the leaves; 1
  // prints this node and its direct children, the latter one tab deeper.
  if (depth != 0)
    for (const auto& c : children) {
      std::vector<std::string> sub = c->PrintLines(depth - 1, indention + 1);
      lines.insert(lines.end(), sub.begin(), sub.end());
    }
  return lines;
}

void XMLNode::Print(int depth, int indention) const {
  for (const std::string& line : PrintLines(depth, indention)) kiln::Debug::Log(line);
}

}  // namespace Quorvik
