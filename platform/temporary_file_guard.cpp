#include "platform/temporary_file_guard.h"

#include <atomic>
#include <climits>
#include <csignal>
#include <cstring>
#include <mutex>
#include <unistd.h>

namespace tav {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr int kSignalCount = 3;
constexpr int kSlots = 8;  // saves that may be writing at once

// A slot is free, being filled, or armed (its name complete, removed by the handler): plain
// storage the handler may read (no allocation, no lock).
enum SlotState { kFree, kFilling, kArmed };
char g_paths[kSlots][PATH_MAX];
std::atomic<int> g_state[kSlots];
struct sigaction g_before[kSignalCount];

std::mutex g_install;  // guards g_guards and the swapping of the handlers
int g_guards = 0;

int index_of(int sig) {
  for (int i = 0; i < kSignalCount; ++i)
    if (kSignals[i] == sig) return i;
  return 0;
}

extern "C" void remove_temporaries(int sig) {
  for (int i = 0; i < kSlots; ++i)
    if (g_state[i].load() == kArmed) ::unlink(g_paths[i]);
  // Blocked while this handler runs, the signal raised again reaches what was there before
  // as soon as the handler returns.
  ::sigaction(sig, &g_before[index_of(sig)], nullptr);
  ::raise(sig);
}

void install() {
  struct sigaction ours {};
  ours.sa_handler = remove_temporaries;
  sigemptyset(&ours.sa_mask);
  for (int i = 0; i < kSignalCount; ++i) {
    ::sigaction(kSignals[i], nullptr, &g_before[i]);
    if (g_before[i].sa_handler != SIG_IGN) ::sigaction(kSignals[i], &ours, nullptr);
  }
}

void restore() {
  for (int i = 0; i < kSignalCount; ++i) ::sigaction(kSignals[i], &g_before[i], nullptr);
}

}  // namespace

TemporaryFileGuard::TemporaryFileGuard(const std::string& path) : slot_(-1) {
  if (path.size() >= PATH_MAX) return;
  for (int i = 0; i < kSlots && slot_ < 0; ++i) {
    int free = kFree;
    if (g_state[i].compare_exchange_strong(free, kFilling)) {
      std::memcpy(g_paths[i], path.c_str(), path.size() + 1);
      g_state[i].store(kArmed);
      slot_ = i;
    }
  }
  const std::lock_guard<std::mutex> lock(g_install);
  if (g_guards++ == 0) install();
}

TemporaryFileGuard::~TemporaryFileGuard() {
  {
    const std::lock_guard<std::mutex> lock(g_install);
    if (--g_guards == 0) restore();
  }
  if (slot_ >= 0) g_state[slot_].store(kFree);
}

}  // namespace tav
