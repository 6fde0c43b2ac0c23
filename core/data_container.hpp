// The data container of every object kind and relationship of the game world (generated code).
#pragma once

#include "core/data_container_generated.hpp"
