// Every throw passes through __cxa_throw. Wrapping it lets the crash log show where a failure was raised
// rather than where main caught it, after the stack has unwound.
#include <dlfcn.h>

#include <cstddef>
#include <cstdlib>

#include "app/crash_log.h"

namespace {

constexpr std::size_t max_frames = 128;

// Plain data only: the capture runs inside every throw and must neither allocate nor throw.
struct ThrowTrace {
    const void* object = nullptr;
    const std::type_info* type = nullptr;
    boost::stacktrace::frame::native_frame_ptr_t frames[max_frames] = {};
    std::size_t stored = 0;  // entries in frames, the terminating null included
};

// The newest few throws: an exception thrown and caught while another unwinds must not hide the first.
constexpr std::size_t kept_throws = 8;
thread_local ThrowTrace recent_throws[kept_throws];
thread_local std::size_t next_slot = 0;
thread_local bool capturing = false;

using CxaThrow = void (*)(void*, void*, void (*)(void*));

}  // namespace

// The compiler declares __cxa_throw itself, with the type information as void*. The reserved name is the
// point: it is the C++ runtime's own entry, which this one stands in front of.
extern "C" [[noreturn]] void __cxa_throw(  // NOLINT(bugprone-reserved-identifier)
    void* object, void* type, void (*destroy)(void*)) {
    static const auto forward = reinterpret_cast<CxaThrow>(dlsym(RTLD_NEXT, "__cxa_throw"));
    if (!capturing) {
        capturing = true;
        ThrowTrace& trace = recent_throws[next_slot];
        next_slot = (next_slot + 1) % kept_throws;
        trace.object = object;
        trace.type = static_cast<const std::type_info*>(type);
        // Skip this wrapper, so the first frame is the function that threw.
        trace.stored = boost::stacktrace::safe_dump_to(1, trace.frames, sizeof trace.frames);
        capturing = false;
    }
    if (forward == nullptr) {
        std::abort();
    }
    forward(object, type, destroy);
    __builtin_unreachable();
}

std::optional<boost::stacktrace::stacktrace> get_throw_trace(const void* object, const std::type_info& type) {
    // Newest first, so a type-only match picks the latest throw of that type.
    for (std::size_t age = 1; age <= kept_throws; ++age) {
        const ThrowTrace& trace = recent_throws[(next_slot + kept_throws - age) % kept_throws];
        if (trace.stored == 0 || trace.type == nullptr) {
            continue;
        }
        if (object != nullptr ? trace.object == object : *trace.type == type) {
            return make_call_trace(trace.frames, trace.stored);
        }
    }
    return std::nullopt;
}
