#include "platform/fault_injection.h"

namespace orvanel::platform {

namespace {

// The seam's state; untouched outside tests.
struct FaultPlan {
  std::int64_t callsLeft = 0;  // 0: off
  SystemError error;
  const char* faulted = nullptr;
};

FaultPlan& plan() {
  static FaultPlan instance;
  return instance;
}

}  // namespace

void injectFault(std::int64_t n, SystemError error) {
  plan() = FaultPlan{n, error, nullptr};
}

const char* faultedCall() {
  return plan().faulted;
}

SystemError takeInjectedFault(const char* call) {
  FaultPlan& p = plan();
  if (p.callsLeft == 0 || --p.callsLeft != 0) return {};
  p.faulted = call;
  return p.error;
}

}  // namespace orvanel::platform
