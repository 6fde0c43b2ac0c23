// The notifications a test's rules posted, taken from the state's ring, and a record's body as the
// interface would write it: one line per box, its chunks' texts joined as written.
#pragma once
#include <string>
#include <vector>

#include "core/state.hpp"
#include "gamerules/notifications/notifications.hpp"
#include "parsing/interface/font_ids.hpp"
#include "tests/support/recording_layout.hpp"

namespace test_support {

inline std::vector<notification::message> drain_notifications(sys::state& s) {
	std::vector<notification::message> out;
	notification::message m;
	while(s.notification_queue.pop(m))
		out.push_back(std::move(m));
	return out;
}

// The body's lines, each ended by a line feed; empty for a record without a body.
inline std::string body_text(sys::state& s, notification::message const& m) {
	if(!m.body)
		return {};
	text::layout l;
	text::layout_parameters p;
	p.right = 2000;
	p.bottom = 2000;
	p.font_id = text::name_to_font_id(s, "ToolTip_Font");
	recording_layout writer(s, l, p);
	m.body(s, writer);
	// The chunks as written: a body's spaces are in its texts.
	std::string out;
	for(auto const& b : writer.boxes) {
		for(auto const& c : b.chunks)
			out += c.text;
		out += "\n";
	}
	return out;
}

} // namespace test_support
