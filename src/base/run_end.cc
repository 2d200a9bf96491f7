/*
 * Each function fills a fresh RunEnd and throws it; members it leaves unset keep their defaults,
 * so fatal and configuration are never both true.
 */
#include "base/run_end.h"

namespace orvanel {

void endRun(int exitCode) {
  RunEnd end;
  end.exitCode = exitCode;
  throw end;
}

void endRunForConfiguration(std::string_view message, std::size_t line, std::size_t column,
                            std::string_view cause) {
  RunEnd end;
  end.exitCode = kConfigurationErrorExit;
  end.configuration = true;
  end.message = message;
  end.line = line;
  end.column = line == 0 ? 0 : column;
  end.cause = cause;
  throw end;
}

void failFatal(std::string_view failureText, FailureSite site, const std::string& path,
               std::string_view cause) {
  RunEnd end;
  end.exitCode = 255;
  end.fatal = true;
  end.failureText = failureText;
  end.site = site;
  end.path = path;
  end.cause = cause;
  throw end;
}

}  // namespace orvanel
