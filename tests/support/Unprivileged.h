#pragma once

#ifndef _WIN32
#include <functional>
#include <string>

namespace zelvo::test {

// Runs `body` in a child process after `prepare` (which returns false when the child cannot be
// set up) and gives back what the body returned, or "child failed" when the child could not be
// set up or did not end normally.
std::string RunInChild(const std::function<bool()>& prepare, const std::function<std::string()>& body);

// Runs `body` in a child process that has no more rights than an ordinary user (as the user
// "nobody" when the tests run as root, where every folder would be readable) and gives back what
// the body returned, or "child failed" when the child could not drop its rights or did not end
// normally.
std::string RunUnprivileged(const std::function<std::string()>& body);

// Runs `body` in a child process whose limit of open files is `maxOpenFiles` (setrlimit), and
// gives back what the body returned, or "child failed" as above.
std::string RunWithFileLimit(unsigned maxOpenFiles, const std::function<std::string()>& body);

}  // namespace zelvo::test
#endif
