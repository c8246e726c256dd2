#pragma once
// A stand-in for the Oracle client library, built as libclntsh.so in its own folder, so the
// OCI backend's calls can be run and inspected here without Oracle. It serves one scripted
// result set, records every execution with its binds, and fails on request.
//
// Tests reach its state through the exported function fakeOci() (dlopen the same file the
// backend loads; the loader hands back the same instance).

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A counter that two threads share (a test thread breaks what the backend's thread waits on).
struct SharedCount {
    std::atomic<int> value = 0;
    SharedCount() = default;
    SharedCount(const SharedCount &other) : value(other.value.load()) {}
    SharedCount &operator=(const SharedCount &other)
    {
        value = other.value.load();
        return *this;
    }
};

struct FakeCell {
    enum Kind { Null, Number, Text, Date, Bytes } kind = Null;
    double number = 0;
    std::string bytes; // Text: UTF-8; Date: 7 bytes; Bytes: raw

    static FakeCell null() { return {}; }
    static FakeCell num(double v) { return {Number, v, {}}; }
    static FakeCell text(std::string s) { return {Text, 0, std::move(s)}; }
    static FakeCell date(std::string b) { return {Date, 0, std::move(b)}; }
    static FakeCell blob(std::string b) { return {Bytes, 0, std::move(b)}; }
};

struct FakeColumn {
    std::string name;
    std::uint16_t type = 1;
    std::uint16_t size = 0;
    std::int16_t precision = 0;
    std::int8_t scale = 0;
};

struct FakeBind {
    std::string placeholder;
    std::uint16_t type = 0;
    std::int64_t elementSize = 0;
    std::vector<std::optional<std::string>> values; // one per execution; nullopt = null
};

struct FakeExecution {
    std::string sql;
    std::uint32_t iters = 0;
    std::uint32_t mode = 0;
    std::vector<FakeBind> binds;
};

struct FakeOci {
    // Script.
    std::string password = "tiger";
    std::vector<FakeColumn> columns; // the result of every query
    std::vector<std::vector<FakeCell>> rows;
    int failCode = 0; // an execute fails with this ORA code,
    std::string failText;
    size_t failAfter = 0; // after this many recorded executions
    // The link dies at this fetch (counted from 1; 0: never): that fetch fails with ORA-03113
    // and every later call of the session with ORA-03114, until the next logon.
    size_t loseAtFetch = 0;
    bool linkLost = false;
    // An execute whose text holds this (when not empty) waits for the server forever: until
    // OCIBreak (ORA-01013) or the call timeout (ORA-03156).
    std::string hangOn;
    bool oldClient = false; // refuses OCI_ATTR_CALL_TIMEOUT, as clients before 18c do

    // Record.
    std::string user, database;
    std::uint32_t logonMode = 0;
    std::uint16_t charset = 0, ncharset = 0;
    std::vector<FakeExecution> executions;
    std::vector<std::uint32_t> fetchSizes;
    int prepares = 0, releases = 0, releasesDropped = 0, logoffs = 0, rollbacks = 0;
    std::vector<size_t> rollbackAt; // executions recorded before each rollback
    int liveEnvs = 0, liveDescriptors = 0;
    std::uint32_t callTimeoutMs = 0; // as last set on a service context
    SharedCount hanging;             // 1 while an execute waits for the server
    SharedCount breaks;              // OCIBreak calls, from any thread
    int resets = 0;

    void reset() { *this = FakeOci(); }
};

extern "C" FakeOci *fakeOci();
