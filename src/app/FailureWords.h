#pragma once

#include <string>

#include "common/WalkFailure.h"

// The window's words for what went wrong: a failure record as one Chinese sentence, and the
// system's error codes in Chinese. zelvo-cli keeps the record's English line (Failure::Text).
namespace zelvo {

// The reason for a system error code (errno on POSIX, a Win32 code on Windows) in Chinese, such
// as "磁盘空间不足"; a code without words of its own gives "系统错误（代码 N）".
std::string ErrorWords(int code);

// The sentence of a failure record in Chinese, e.g. "删除“/a/b”失败：文件正被其他程序使用。".
// "" for a record that holds no failure.
std::string FailureWords(const Failure& failure);

// The sentence for an error that is not a record (an exception's text), while `doing` (such as
// "粘贴“/a”到“/b”") was under way: "<doing>时出错：<text>。".
std::string UnexpectedWords(const std::string& doing, const std::string& text);

}  // namespace zelvo
