// The console's dumps: the out-of-sync state files, the tag list with its names, the economy
// tables switched on and off, the graph of event-firing effects and the political map as a PNG.
// Every file has a fixed name in the program's own user folders; none is named by the line.
#pragma once

#include <string>
#include <string_view>

#include "console/line_sink.hpp"
#include "core/data_container_ids.hpp"

namespace sys {
struct state;
}

namespace console {

// oos: save, scenario and unsaved dumps into the out-of-sync folder; answers where they went.
void write_out_of_sync_files(sys::state& state, line_sink& out);
// dxlsl: "pandn_localisations.txt" (every identity's tag with its name, and with "_ADJ" its
// adjective) and ten placeholder lists.
void write_tag_localisations(sys::state const& state, line_sink& out);
// ecodump: switches the daily economy tables; switching on starts them with a header row.
void toggle_economy_dump(sys::state& state, line_sink& out);
// The commodity's name and "," onto the prices, demand and supply texts.
void write_economy_dump_header(sys::state& state, dcon::commodity_id c);

// A file of the out-of-sync folder written, or a red line naming it.
bool write_dump_file(line_sink& out, std::string_view name, std::string_view contents);

} // namespace console
