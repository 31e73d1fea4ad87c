#include <vector>

#include "app/crash_log.h"

boost::stacktrace::stacktrace make_call_trace(const boost::stacktrace::frame::native_frame_ptr_t* frames,
                                              std::size_t count, bool first_is_exact) {
    // A return address may lie just past its function (after a call that never returns, such as a throw),
    // where it would be named after the next function; one byte back is inside the call.
    std::vector<boost::stacktrace::frame::native_frame_ptr_t> calls;
    calls.reserve(count + 1);
    for (std::size_t index = 0; index < count && frames[index] != nullptr; ++index) {
        const bool exact = first_is_exact && index == 0;
        calls.push_back(static_cast<const char*>(frames[index]) - (exact ? 0 : 1));
    }
    calls.push_back(nullptr);
    return boost::stacktrace::stacktrace::from_dump(calls.data(), calls.size() * sizeof calls.front());
}
