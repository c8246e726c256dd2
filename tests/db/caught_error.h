#pragma once
// The db::Error a piece of code throws, for tests that look at what the error carries.

#include "db/error.h"

#include <gtest/gtest.h>

#include <functional>

inline db::Error caught(const std::function<void()> &f)
{
    try {
        f();
    } catch (const db::Error &e) {
        return e;
    }
    ADD_FAILURE() << "no error";
    return db::Error(QString());
}
