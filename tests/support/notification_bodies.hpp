// For the tests of notification bodies: the fixture world with the program's English texts, the
// records the rules posted (taken from the state's ring), and a record's body as the interface would
// write it: one line per box, its chunks' texts joined as written.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/state.hpp"
#include "descriptions/descriptions.hpp"
#include "gamerules/notifications/notifications.hpp"
#include "parsing/interface/font_ids.hpp"
#include "parsing/text/values.hpp"
#include "tests/support/running_game.hpp"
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

// What a body writer writes, outside of a record.
inline std::string written(sys::state& s, notification::body_writer body) {
	notification::message m;
	m.body = std::move(body);
	return body_text(s, m);
}

// Gives the key (made when new) the text in the current locale.
inline dcon::text_key localise(sys::state& s, std::string_view key, std::string_view text) {
	auto const k = s.add_key_win1252(key);
	s.set_localised_text(k, s.add_locale_data_utf8(text));
	return k;
}

// The fixture world with the program's texts, played by its first nation.
inline std::unique_ptr<sys::state> notification_world() {
	auto s = running_fixture_state();
	if(!s)
		return s;
	s->local_player_nation = dcon::nation_id::from_index(0);
	ui::set_message_describers(*s);
	return s;
}

inline dcon::nation_id nation_tagged(sys::state const& s, char const* tag) {
	auto const code = nations::tag_to_identifying_int(tag[0], tag[1], tag[2]);
	for(auto n : s.container.nation_range()) {
		auto const i = s.container.identity_holder_of_nation(n);
		if(i && s.container.national_identity.identifying_int[i] == code)
			return n;
	}
	return {};
}

// The body of the one record of the type and source; "" when there is none or more than one.
inline std::string body_of(sys::state& s, std::vector<notification::message> const& posted, notification::message_type type,
	dcon::nation_id source) {
	notification::message const* found = nullptr;
	for(auto const& m : posted) {
		if(m.type == notification::type_byte(type) && m.source == source) {
			if(found)
				return "more than one";
			found = &m;
		}
	}
	return found ? body_text(s, *found) : std::string();
}

} // namespace test_support
