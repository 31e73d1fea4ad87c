/*
 * Rethrows the stored failure so that the catch clauses sort it by type, each gathering a name, a
 * message and the trace remembered from its throw. The traces are kept per thread, so this must
 * run on the thread that threw, before eight later throws overwrite the record.
 */
#include <cxxabi.h>

#include <memory>

#include "app/crash_log.h"

namespace {

std::string demangle(const char* name) {
    int status = 0;
    // The demangler allocates its result with malloc, hence free as the deleter.
    const std::unique_ptr<char, decltype(&std::free)> readable(
        abi::__cxa_demangle(name, nullptr, nullptr, &status), &std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(name);
}

}  // namespace

std::string get_crash_report(const std::exception_ptr& failure) {
    std::string kind;
    std::string message;
    std::optional<boost::stacktrace::stacktrace> raised;
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        kind = demangle(typeid(error).name());
        message = error.what();
        // The cast yields the address of the whole thrown object, as recorded at the throw; a
        // std::exception base may lie at an offset inside it.
        raised = get_throw_trace(dynamic_cast<const void*>(&error), typeid(error));
    } catch (const char* text) {
        kind = "const char*";
        message = text != nullptr ? text : "";
        // The caught pointer is a copy, so only the type can be matched.
        raised = get_throw_trace(nullptr, typeid(const char*));
    } catch (const std::string& text) {
        kind = "std::string";
        message = text;
        raised = get_throw_trace(&text, typeid(std::string));
    } catch (...) {
        // Null for an exception from outside C++.
        const std::type_info* type = abi::__cxa_current_exception_type();
        kind = type != nullptr ? demangle(type->name()) : "unknown exception";
        message = "(no message)";
        if (type != nullptr) {
            raised = get_throw_trace(nullptr, *type);
        }
    }
    std::string report = kind + ": " + message + "\n";
    if (raised) {
        report += boost::stacktrace::to_string(*raised);
    } else {
        // Raised without a throw expression (an exception_ptr made elsewhere): where it was reported is
        // the best the platform can give.
        report += "Stack trace where it was reported:\n" +
                  boost::stacktrace::to_string(boost::stacktrace::stacktrace());
    }
    return report;
}
