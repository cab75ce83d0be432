#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/PathSep.h"

namespace zelvo {

// The path of where a walk is, kept as one text that grows by a name on the way down and
// shrinks back on the way up, so that a tree of any depth costs the length of its names, never
// a path per level. Paths of entries are made only where they are shown (a failure, the
// progress).
class PathTrail {
 public:
  explicit PathTrail(std::string top) : text_(std::move(top)) {}

  // Goes down into `name`; gives the mark to come back to with Up().
  std::size_t Down(std::string_view name) {
    const std::size_t mark = text_.size();
    if (!text_.empty() && !IsPathSeparator(text_.back())) text_.push_back(kPathSep);
    text_.append(name);
    return mark;
  }
  void Up(std::size_t mark) { text_.resize(mark); }

  // The path of where the walk is.
  const std::string& Here() const { return text_; }
  // The path of the entry `name` here.
  std::string Of(std::string_view name) const {
    std::string path = text_;
    if (!path.empty() && !IsPathSeparator(path.back())) path.push_back(kPathSep);
    path.append(name);
    return path;
  }

 private:
  std::string text_;
};

}  // namespace zelvo
