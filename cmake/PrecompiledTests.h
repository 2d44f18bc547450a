// The test suite's shared headers, compiled once: the common set plus GoogleTest and GoogleMock.
#pragma once

#include "Precompiled.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
