/*
 * Both functions cut at the last slash, so the two parts joined give the path back: "a/b" is "a/"
 * and "b".
 */
#include "base/paths.h"

namespace orvanel {

std::string directoryOf(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string baseNameOf(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace orvanel
