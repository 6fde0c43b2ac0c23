// The insertion-ordered dictionary now lives with the parsers' building context.
#pragma once
#include "parsing/context/ordered_map.hpp"
