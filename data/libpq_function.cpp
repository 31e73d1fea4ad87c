// The PostgreSQL client library is loaded only when the books are on a server. Linked to the program, it
// and the two dozen libraries it needs in turn (TLS, Kerberos, LDAP) were mapped and searched at every
// start, 7 to 12 ms before the first window, for a library a counter on a file never calls. Each libpq
// function the program calls is defined here by its own name and passes its call on to the library's.
#include <dlfcn.h>
#include <libpq-fe.h>

#include <cstdio>
#include <stdexcept>
#include <string>

namespace {

// The library's run-time name (its soname), fixed by the build from the one it was compiled against.
constexpr const char* library_name = TUCKBOOK_LIBPQ_LIBRARY;

// Opens the library on the first call and hands the same handle to the later ones. The
// initialisation of a function's static runs once even when several threads arrive together: the
// others wait for it to finish. When the lambda throws, the static counts as not yet initialised,
// so a failure is not remembered and the next call tries dlopen again.
void* loaded_libpq() {
    // Never unloaded: the threads' kept connections live in it until the process ends.
    static void* const library = [] {
        // RTLD_NOW binds the library's functions before dlopen returns, so an unresolved symbol in
        // it or its dependencies fails here, with a reason, and not in the middle of a later
        // query. RTLD_LOCAL keeps the library's names out of the symbol lookups of libraries
        // loaded afterwards; they are reached through the handle. RTLD_NODELETE keeps the library
        // mapped even if dlclose were called on it, so the function pointers that the wrappers
        // keep stay valid.
        void* handle = dlopen(library_name, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        if (handle == nullptr) {
            // Read once into a variable because reading clears the error: a second dlerror call
            // would give null. A null is replaced by a fixed text, since adding a null pointer to
            // a std::string is undefined behaviour.
            const char* reason = dlerror();
            throw std::runtime_error(std::string("Cannot load the PostgreSQL client library ") +
                                     library_name + ": " + (reason != nullptr ? reason : "unknown reason"));
        }
        return handle;
    }();
    // Not null here: a failed load has already left as an exception, so callers need no check of
    // their own.
    return library;
}

}  // namespace

// The library's own function of that name, the library loaded the first time.
void* libpq_function(const char* name) {
    // The lookup goes through the library's handle, which searches the library and its own
    // dependencies. That matters because this program defines functions of the same names: a
    // search over the whole process could find the wrapper itself, and a PQstatus that calls
    // PQstatus would never return. When the library cannot be loaded, loaded_libpq's exception
    // passes through here before dlsym runs.
    void* function = dlsym(loaded_libpq(), name);
    // A name the library lacks, as an older one may, fails only when that function is first
    // called, so the others go on working. Throwing here also keeps the wrapper from storing a
    // null pointer and calling it.
    if (function == nullptr) {
        throw std::runtime_error(std::string("The PostgreSQL client library ") + library_name +
                                 " has no function " + name + ".");
    }
    // The address carries no type. The macro below casts it to the type of the function declared
    // under the same name it looked up, so the name and the type cannot drift apart.
    return function;
}

// Each function found once, then called directly.
#define TUCKBOOK_LIBPQ(name, result, parameters, arguments)                                      \
    extern "C" result name parameters {                                                          \
        static const auto function = reinterpret_cast<decltype(&::name)>(libpq_function(#name)); \
        return function arguments;                                                               \
    }

// This becomes a function PQconnectdbParams whose static pointer is looked up on its first call
// and reused after that. Parameters and arguments each stand in their own parentheses, so the
// commas inside do not split them into further macro arguments. The signature has to match the one
// in libpq-fe.h, or the two declarations conflict and the build stops. A failed load or lookup
// leaves the wrapper as a std::runtime_error, not as a libpq status, and the next call looks
// again. For a void function such as PQfinish, returning the void call is valid C++.
TUCKBOOK_LIBPQ(PQconnectdbParams, PGconn*,
               (const char* const* keywords, const char* const* values, int expand_dbname),
               (keywords, values, expand_dbname))
TUCKBOOK_LIBPQ(PQstatus, ConnStatusType, (const PGconn* conn), (conn))
TUCKBOOK_LIBPQ(PQtransactionStatus, PGTransactionStatusType, (const PGconn* conn), (conn))
TUCKBOOK_LIBPQ(PQerrorMessage, char*, (const PGconn* conn), (conn))
TUCKBOOK_LIBPQ(PQfinish, void, (PGconn * conn), (conn))
TUCKBOOK_LIBPQ(PQreset, void, (PGconn * conn), (conn))
TUCKBOOK_LIBPQ(PQconsumeInput, int, (PGconn * conn), (conn))
TUCKBOOK_LIBPQ(PQhost, char*, (const PGconn* conn), (conn))
TUCKBOOK_LIBPQ(PQport, char*, (const PGconn* conn), (conn))
TUCKBOOK_LIBPQ(PQdb, char*, (const PGconn* conn), (conn))
TUCKBOOK_LIBPQ(PQsetNoticeProcessor, PQnoticeProcessor, (PGconn * conn, PQnoticeProcessor proc, void* arg),
               (conn, proc, arg))
TUCKBOOK_LIBPQ(PQexec, PGresult*, (PGconn * conn, const char* query), (conn, query))
TUCKBOOK_LIBPQ(PQprepare, PGresult*,
               (PGconn * conn, const char* stmtName, const char* query, int nParams, const Oid* paramTypes),
               (conn, stmtName, query, nParams, paramTypes))
TUCKBOOK_LIBPQ(PQexecPrepared, PGresult*,
               (PGconn * conn, const char* stmtName, int nParams, const char* const* paramValues,
                const int* paramLengths, const int* paramFormats, int resultFormat),
               (conn, stmtName, nParams, paramValues, paramLengths, paramFormats, resultFormat))
TUCKBOOK_LIBPQ(PQexecParams, PGresult*,
               (PGconn * conn, const char* command, int nParams, const Oid* paramTypes,
                const char* const* paramValues, const int* paramLengths, const int* paramFormats,
                int resultFormat),
               (conn, command, nParams, paramTypes, paramValues, paramLengths, paramFormats, resultFormat))
TUCKBOOK_LIBPQ(PQresultStatus, ExecStatusType, (const PGresult* res), (res))
TUCKBOOK_LIBPQ(PQresultErrorField, char*, (const PGresult* res, int fieldcode), (res, fieldcode))
TUCKBOOK_LIBPQ(PQntuples, int, (const PGresult* res), (res))
TUCKBOOK_LIBPQ(PQnfields, int, (const PGresult* res), (res))
TUCKBOOK_LIBPQ(PQftype, Oid, (const PGresult* res, int field_num), (res, field_num))
TUCKBOOK_LIBPQ(PQgetvalue, char*, (const PGresult* res, int tup_num, int field_num),
               (res, tup_num, field_num))
TUCKBOOK_LIBPQ(PQgetlength, int, (const PGresult* res, int tup_num, int field_num), (res, tup_num, field_num))
TUCKBOOK_LIBPQ(PQgetisnull, int, (const PGresult* res, int tup_num, int field_num), (res, tup_num, field_num))
TUCKBOOK_LIBPQ(PQcmdTuples, char*, (PGresult * res), (res))
TUCKBOOK_LIBPQ(PQclear, void, (PGresult * res), (res))
TUCKBOOK_LIBPQ(PQfreemem, void, (void* ptr), (ptr))
TUCKBOOK_LIBPQ(PQconninfoParse, PQconninfoOption*, (const char* conninfo, char** errmsg), (conninfo, errmsg))
TUCKBOOK_LIBPQ(PQconninfoFree, void, (PQconninfoOption * connOptions), (connOptions))

// The rest of libpq's connection, query, pipeline, COPY, notification and cancel functions, so that server
// code calling any of them links without the library.
TUCKBOOK_LIBPQ(PQconnectdb, PGconn*, (const char* conninfo), (conninfo))
TUCKBOOK_LIBPQ(PQping, PGPing, (const char* conninfo), (conninfo))
TUCKBOOK_LIBPQ(PQpingParams, PGPing,
               (const char* const* keywords, const char* const* values, int expand_dbname),
               (keywords, values, expand_dbname))
TUCKBOOK_LIBPQ(PQuser, char*, (const PGconn* conn), (conn))
TUCKBOOK_LIBPQ(PQoptions, char*, (const PGconn* conn), (conn))
TUCKBOOK_LIBPQ(PQserverVersion, int, (const PGconn* conn), (conn))
TUCKBOOK_LIBPQ(PQparameterStatus, const char*, (const PGconn* conn, const char* paramName), (conn, paramName))
TUCKBOOK_LIBPQ(PQbackendPID, int, (const PGconn* conn), (conn))
TUCKBOOK_LIBPQ(PQsocket, int, (const PGconn* conn), (conn))
TUCKBOOK_LIBPQ(PQclientEncoding, int, (const PGconn* conn), (conn))
TUCKBOOK_LIBPQ(PQsetClientEncoding, int, (PGconn * conn, const char* encoding), (conn, encoding))
TUCKBOOK_LIBPQ(PQsslInUse, int, (PGconn * conn), (conn))
TUCKBOOK_LIBPQ(PQconnectionNeedsPassword, int, (const PGconn* conn), (conn))
TUCKBOOK_LIBPQ(PQconnectionUsedPassword, int, (const PGconn* conn), (conn))
TUCKBOOK_LIBPQ(PQsetnonblocking, int, (PGconn * conn, int arg), (conn, arg))
TUCKBOOK_LIBPQ(PQisnonblocking, int, (const PGconn* conn), (conn))
TUCKBOOK_LIBPQ(PQisBusy, int, (PGconn * conn), (conn))
TUCKBOOK_LIBPQ(PQflush, int, (PGconn * conn), (conn))
TUCKBOOK_LIBPQ(PQsendQuery, int, (PGconn * conn, const char* query), (conn, query))
TUCKBOOK_LIBPQ(PQsendQueryParams, int,
               (PGconn * conn, const char* command, int nParams, const Oid* paramTypes,
                const char* const* paramValues, const int* paramLengths, const int* paramFormats,
                int resultFormat),
               (conn, command, nParams, paramTypes, paramValues, paramLengths, paramFormats, resultFormat))
TUCKBOOK_LIBPQ(PQsendPrepare, int,
               (PGconn * conn, const char* stmtName, const char* query, int nParams, const Oid* paramTypes),
               (conn, stmtName, query, nParams, paramTypes))
TUCKBOOK_LIBPQ(PQsendQueryPrepared, int,
               (PGconn * conn, const char* stmtName, int nParams, const char* const* paramValues,
                const int* paramLengths, const int* paramFormats, int resultFormat),
               (conn, stmtName, nParams, paramValues, paramLengths, paramFormats, resultFormat))
TUCKBOOK_LIBPQ(PQgetResult, PGresult*, (PGconn * conn), (conn))
TUCKBOOK_LIBPQ(PQdescribePrepared, PGresult*, (PGconn * conn, const char* stmt), (conn, stmt))
TUCKBOOK_LIBPQ(PQenterPipelineMode, int, (PGconn * conn), (conn))
TUCKBOOK_LIBPQ(PQexitPipelineMode, int, (PGconn * conn), (conn))
TUCKBOOK_LIBPQ(PQpipelineSync, int, (PGconn * conn), (conn))
TUCKBOOK_LIBPQ(PQpipelineStatus, PGpipelineStatus, (const PGconn* conn), (conn))
TUCKBOOK_LIBPQ(PQputCopyData, int, (PGconn * conn, const char* buffer, int nbytes), (conn, buffer, nbytes))
TUCKBOOK_LIBPQ(PQputCopyEnd, int, (PGconn * conn, const char* errormsg), (conn, errormsg))
TUCKBOOK_LIBPQ(PQgetCopyData, int, (PGconn * conn, char** buffer, int async), (conn, buffer, async))
TUCKBOOK_LIBPQ(PQnotifies, PGnotify*, (PGconn * conn), (conn))
TUCKBOOK_LIBPQ(PQresultErrorMessage, char*, (const PGresult* res), (res))
TUCKBOOK_LIBPQ(PQcmdStatus, char*, (PGresult * res), (res))
TUCKBOOK_LIBPQ(PQoidValue, Oid, (const PGresult* res), (res))
TUCKBOOK_LIBPQ(PQbinaryTuples, int, (const PGresult* res), (res))
TUCKBOOK_LIBPQ(PQfname, char*, (const PGresult* res, int field_num), (res, field_num))
TUCKBOOK_LIBPQ(PQfnumber, int, (const PGresult* res, const char* field_name), (res, field_name))
TUCKBOOK_LIBPQ(PQfformat, int, (const PGresult* res, int field_num), (res, field_num))
TUCKBOOK_LIBPQ(PQescapeIdentifier, char*, (PGconn * conn, const char* str, size_t len), (conn, str, len))
TUCKBOOK_LIBPQ(PQescapeLiteral, char*, (PGconn * conn, const char* str, size_t len), (conn, str, len))
TUCKBOOK_LIBPQ(PQtrace, void, (PGconn * conn, FILE* debug_port), (conn, debug_port))
TUCKBOOK_LIBPQ(PQuntrace, void, (PGconn * conn), (conn))
TUCKBOOK_LIBPQ(PQsetTraceFlags, void, (PGconn * conn, int flags), (conn, flags))
TUCKBOOK_LIBPQ(PQgetCancel, PGcancel*, (PGconn * conn), (conn))
TUCKBOOK_LIBPQ(PQcancel, int, (PGcancel * cancel, char* errbuf, int errbufsize), (cancel, errbuf, errbufsize))
TUCKBOOK_LIBPQ(PQfreeCancel, void, (PGcancel * cancel), (cancel))
