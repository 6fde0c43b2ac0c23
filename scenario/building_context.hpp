// The scenario building context now lives with the parsers, below the condition compiler that uses it.
#pragma once
#include "parsing/context/building_context.hpp"
