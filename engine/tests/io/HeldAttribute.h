// Test helper: an attribute held by a unique_ptr that drops it at the end of the test.
#ifndef ZAZ_TESTS_HELD_ATTRIBUTE_H
#define ZAZ_TESTS_HELD_ATTRIBUTE_H

#include "IAttribute.h"

#include <memory>

namespace zaz
{
namespace test
{
struct AttributeDropper
{
	void operator()(io::IAttribute* attribute) const { attribute->drop(); }
};

template <class T>
using Held = std::unique_ptr<T, AttributeDropper>;
} // namespace test
} // namespace zaz

#endif
