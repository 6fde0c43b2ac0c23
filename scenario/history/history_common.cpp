// Pieces every history reader shares: dated block dates, tags to nations, province numbers, full tables.
#include "scenario/history/history_common.hpp"

#include <cstdio>

#include "core/state.hpp"
#include "parsing/text/values.hpp"
#include "platform/code_pages.hpp"
#include "scenario/history/history.hpp"

namespace parsers {

sys::date history_block_date(sys::state const& state, std::string_view key, int32_t line, error_handler& err) {
	return sys::date(parse_date(key, line, err), state.start_date);
}

bool history_date_applies(sys::state const& state, sys::date d) {
	return !(state.current_date < d);
}

dcon::national_identity_id identity_of_tag(scenario_building_context const& context, std::string_view tag) {
	if(tag.size() != 3)
		return dcon::national_identity_id{};
	auto const* found = context.map_of_national_tags.find(nations::tag_to_identifying_int(tag[0], tag[1], tag[2]));
	return found ? *found : dcon::national_identity_id{};
}

bool province_number_in_table(scenario_building_context const& context, int64_t number) {
	return number >= 0 && number < int64_t(context.original_id_to_prov_id_map.size());
}

dcon::province_id province_of_number(scenario_building_context const& context, int64_t number) {
	return province_number_in_table(context, number) ? context.original_id_to_prov_id_map[size_t(number)] : dcon::province_id{};
}

void report_table_full(error_handler& err, std::string_view kind, int32_t line) {
	static constexpr auto form = make_report("No room for another ", report::name, " (", report::file, " line ", report::line, ")\n");
	err.error(form, kind, line);
}

dcon::text_key find_text_key(sys::state const& state, std::string_view win1252_text) {
	auto const utf8 = text::game_text_to_utf8(win1252_text);
	auto const it = state.key_lookup.find(std::string_view(utf8));
	return it != state.key_lookup.end() ? *it : dcon::text_key{};
}

std::string fixed_six(double v) {
	char buffer[64];
	std::snprintf(buffer, sizeof(buffer), "%f", v);
	return buffer;
}

dcon::nation_id get_or_create_nation(sys::state& state, dcon::national_identity_id identity) {
	auto& c = state.container;
	if(auto const holder = c.national_identity_get_holder(identity); holder)
		return holder;
	auto const n = c.create_nation();
	if(!n)
		return n;
	// try_create grows the identity rows up to the identity when needed.
	if(!c.try_create_identity_holder(n, identity)) {
		c.delete_nation(n);
		return dcon::nation_id{};
	}
	return n;
}

bool tag_nation(scenario_building_context& ctx, std::string_view tag, error_handler& err, int32_t line, dcon::nation_id& out) {
	// Kept letter for letter, double space included: the text existing logs show.
	static constexpr auto invalid_tag =
		make_report("invalid tag ", report::name, " encountered  (", report::file, " line ", report::line, ")\n");
	auto const identity = identity_of_tag(ctx, tag);
	if(!identity) {
		err.error(invalid_tag, tag, line);
		return false;
	}
	out = ctx.state.container.national_identity_get_holder(identity);
	return true;
}

} // namespace parsers
