// The message that opens the diplomacy window on a nation. It lives below the windows so that flags,
// the map and the top bar can send it; a bare nation id would be taken as the nation query.
#pragma once

#include "core/data_container_ids.hpp"

namespace ui {

struct diplomacy_select_nation {
	dcon::nation_id nation;
};

} // namespace ui
