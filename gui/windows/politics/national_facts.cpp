// The politics window's facts of the nation: national value, plurality, revanchism, the election and
// the government's description, and the modifier icons.
#include "gui/windows/politics/national_facts.hpp"

#include <algorithm>
#include <cstdint>
#include <string>

#include "commands/politics.hpp"
#include "core/state.hpp"
#include "descriptions/descriptions.hpp"
#include "gamerules/narrowing.hpp"
#include "gui/framework/child_table.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/templates/listbox.hpp"
#include "gui/windows/politics/politics_lookups.hpp"
#include "queries/demographics.hpp"
#include "text/formats.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"
#include "text/names.hpp"
#include "text/resolved.hpp"

namespace ui {

using namespace politics_lookups;

namespace {

// Shows the facts of one nation, the player's election button and the modifier icons. The texts
// and icons read the nation afresh on each update and again when their tooltip is filled. Those of
// national value, plurality and revanchism ask the elements above them through nation_of, while
// the election button's functions and the modifier box take state.local_player_nation directly.
// Modifiers travel further: country_modifiers_box collects the entries, a country_modifier_item
// receives its entry as a message and copies it into its icon, and the icon's tooltip later reads
// that copy.
void paragraph_of_key(sys::state& state, text::layout_base& writer, std::string_view key) {
	auto box = text::open_layout_box(writer, 0);
	text::add_key_name_text_to_box(state, writer, box, key);
	writer.close_box(box);
}

} // namespace

void national_value_icon::on_update(sys::state& state) {
	auto const n = nation_of(state, parent);
	// The validity test comes before the lookup, so a null or dead nation is never used as an
	// index and simply reads as having no national value.
	auto const value = valid_nation(state, n) ? state.container.nation.national_value[n] : dcon::modifier_id{};
	if(value)
		frame = state.container.modifier.icon[value];
}
tooltip_behavior national_value_icon::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void national_value_icon::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const n = nation_of(state, parent);
	auto const value = valid_nation(state, n) ? state.container.nation.national_value[n] : dcon::modifier_id{};
	if(!value)
		return;
	// The heading needs a localised name; the effects below are written either way.
	if(text::is_localised(state, state.container.modifier.name[value]))
		text::add_line_with_variable(state, contents, "politics_nationalvalue_tooltip", text::variable::nationalvalue,
			state.container.modifier.name[value]);
	modifier_description(state, contents, value, 0);
}

// Expects a value already on the 0 to 100 scale, so a caller holding a fraction multiplies first.
// near_whole has to run before the cast, because the cast drops whatever fraction is left.
std::string whole_percent_text(float percent) {
	// Cut toward zero, except that a percent a hair below a whole number is that number.
	return std::to_string(narrowing::to_int32(text::near_whole(percent))) + "%";
}

void plurality_text::on_update(sys::state& state) {
	auto const n = nation_of(state, parent);
	// Plurality is passed on unscaled, unlike revanchism below: a stored 12.7 shows as 12%.
	set_text(state, whole_percent_text(valid_nation(state, n) ? state.container.nation.plurality[n] : 0.0f));
}
tooltip_behavior plurality_text::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void plurality_text::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const n = nation_of(state, parent);
	if(!valid_nation(state, n))
		return;
	auto const& d = state.container.nation.demographics;
	// The total is raised to at least 1, so a nation without people divides by 1 and not by zero.
	float const people = std::max(1.0f, d.get(n, demographics::key(demographics::total)));
	// The demographics hold a sum over the people, so dividing by their number gives the average.
	// A sum of 2,000,000 over 500,000 people is 4, and the gain shown below is 4 * 0.0222 =
	// 0.0888, written with two decimals.
	float const consciousness = d.get(n, demographics::key(demographics::consciousness)) / people;
	auto box = text::open_layout_box(contents, 0);
	text::add_key_name_text_to_box(state, contents, box, "plurality");
	text::add_line_break_to_box(state, contents, box);
	text::add_key_name_text_to_box(state, contents, box, "plurality_explanation");
	text::add_line_break_to_box(state, contents, box);
	text::add_key_name_text_to_box(state, contents, box, "plurality_change");
	text::add_space_to_box(state, contents, box);
	text::add_string_to_box(state, contents, box, "+" + text::format_float(consciousness * 0.0222f, 2), text::text_colour::green);
	contents.close_box(box);
	text::add_key_name_line(state, contents, "plurality_change_reason", 0);
}

void revanchism_text::on_update(sys::state& state) {
	auto const n = nation_of(state, parent);
	// Revanchism is stored as a fraction: 0.25 becomes 25 and shows as 25%.
	set_text(state, whole_percent_text(valid_nation(state, n) ? state.container.nation.revanchism[n] * 100.0f : 0.0f));
}
tooltip_behavior revanchism_text::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void revanchism_text::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	for(auto const* key : {"revanchism", "revanchism_explanation", "revanchism_reason"})
		text::add_key_name_line(state, contents, key, 0);
}

void unciv_overlay::on_update(sys::state& state) {
	auto const n = nation_of(state, parent);
	frame = 0;
	// An invalid nation hides the overlay too, and the validity test keeps is_civilized from being
	// read for it.
	set_visible(state, valid_nation(state, n) && !state.container.nation.is_civilized.get(n));
}

namespace {
// An end date of 0 means no election is set. The comparison is strict, so on the end date itself
// the election no longer counts as running. The caller must pass a valid nation, since the date is
// read without a check.
bool election_running(sys::state const& state, dcon::nation_id n) {
	auto const ends = state.container.nation.election_ends[n];
	return ends.value != 0 && state.current_date < ends;
}
// A null result covers both an invalid nation and one without a government. A result that is not
// null therefore also proves the nation valid, which the callers rely on before calling
// election_running.
dcon::government_type_id government_of(sys::state const& state, dcon::nation_id n) {
	return valid_nation(state, n) ? state.container.nation.government_type[n] : dcon::government_type_id{};
}
} // namespace

bool can_hold_election(sys::state& state, element&) {
	auto const n = state.local_player_nation;
	auto const g = government_of(state, n);
	// The test of g must stay first: it guards both the government lookup and the election date
	// read by election_running.
	return g && state.container.government_type.has_elections.get(g) && !election_running(state, n);
}
// Posts a command for the player's nation and changes no state of the nation here.
void hold_election(sys::state& state, element&) {
	if(valid_nation(state, state.local_player_nation))
		command::post::start_election(state, state.local_player_nation);
}
void hold_election_tooltip(sys::state& state, element&, text::multi_column_layout& contents) {
	auto const n = state.local_player_nation;
	auto const g = government_of(state, n);
	text::add_condition_line(state, contents, "election_needs_elections", g && state.container.government_type.has_elections.get(g));
	// This condition is computed apart from the government's, so it needs its own validity test
	// before the election date is read.
	text::add_condition_line(state, contents, "election_needs_none_running", valid_nation(state, n) && !election_running(state, n));
}

// Rebuilds the whole text on each update. The subclass supplies the words through populate_layout,
// which may be handed an invalid nation and has to cope with it.
void nation_multiline_text::on_update(sys::state& state) {
	auto const n = nation_of(state, parent);
	// The writer below fills this same layout, so the old chunks and the line count are reset
	// together; otherwise the text of the last update would still be there.
	text_layout.chunks.clear();
	text_layout.number_of_lines = 0;
	auto p = bordered_layout_parameters(state, base_data, black_text);
	p.suppress_links = 1;
	text::stacked_layout writer(state, text_layout, p);
	populate_layout(state, writer, n);
}

// The nation must be valid, as its election_ends is read unconditionally. The term is 30.5 times
// the government's duration with the fraction cut: a duration of 5 gives 152.5, so 152 is added to
// the stored date. Without a government the term is 0 and the stored date comes back unchanged.
sys::date next_election_date(sys::state const& state, dcon::nation_id n) {
	auto const g = government_of(state, n);
	int64_t const term = g ? int64_t(30.5f * float(state.container.government_type.duration[g])) : 0;
	int64_t const day = int64_t(state.container.nation.election_ends[n].value) + term;
	// The sum is made in 64 bits and clamped, so that a huge term ends at the largest date value
	// and does not wrap round to an early one.
	return sys::date(uint32_t(std::clamp(day, int64_t(0), int64_t(UINT32_MAX))));
}

// Writes nothing without a government. The line on appointing the ruling party can precede any of
// the others, but those exclude each other: rule for life, an election under way, or the date of
// the next one.
void government_description::populate_layout(sys::state& state, text::layout_base& writer, dcon::nation_id n) {
	auto const g = government_of(state, n);
	if(!g)
		return;
	auto const& gt = state.container.government_type;
	if(gt.can_appoint_ruling_party.get(g))
		paragraph_of_key(state, writer, "can_appoint_ruling_party");
	if(!gt.has_elections.get(g)) {
		paragraph_of_key(state, writer, "term_for_life");
		return;
	}
	if(election_running(state, n)) {
		paragraph_of_key(state, writer, "election_info_in_gov");
		return;
	}
	auto box = text::open_layout_box(writer, 0);
	text::add_key_name_text_to_box(state, writer, box, "next_election");
	text::add_string_to_box(state, writer, box, ":", text::text_colour::black);
	text::add_space_to_box(state, writer, box);
	text::add_string_to_box(state, writer, box, text::date_to_string(state, next_election_date(state, n)),
		black_text ? text::text_colour::black : text::text_colour::white);
	writer.close_box(box);
}

// The output is cleared even for an invalid nation, so a reused vector keeps nothing old. Nothing
// is merged: a modifier that is both timed and triggered is listed twice.
void country_modifiers(sys::state const& state, dcon::nation_id n, std::vector<country_modifier_entry>& out) {
	out.clear();
	if(!valid_nation(state, n))
		return;
	for(auto const& m : state.container.nation.current_modifiers.get(n))
		out.push_back(country_modifier_entry{m.expiration, dcon::modifier_id(m.mod_id)});
	for(auto const& t : state.national_definitions.triggered_modifiers) {
		// Both ids are tested before the condition is evaluated, so a definition lacking a trigger
		// is skipped and not taken as always true.
		if(t.trigger && t.modifier && holds(state, t.trigger, n))
			out.push_back(country_modifier_entry{sys::date{}, t.modifier});
	}
}

tooltip_behavior country_modifier_icon::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void country_modifier_icon::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const m = entry.modifier;
	if(!m)
		return;
	{
		auto box = text::open_layout_box(contents, 0);
		text::add_key_text_to_box(state, contents, box, state.container.modifier.name[m]);
		contents.close_box(box);
	}
	modifier_description(state, contents, m, 15);
	if(entry.expiration.value != 0)
		text::add_line_with_variable(state, contents, "expires_on", text::variable::date, entry.expiration);
}

namespace {
// The table maps a child's name in the definition to its maker; this row also stores the new child
// in the item's icon pointer, which on_message uses.
constexpr child_row<country_modifier_item> modifier_item_children[] = {
	{"country_modifier_icon", &kept_child<country_modifier_item, country_modifier_icon, &country_modifier_item::icon>},
};
static_assert(child_names_unique(modifier_item_children));
} // namespace

owned_element country_modifier_item::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<country_modifier_item>(modifier_item_children, *this, state, name, id);
}
message_result country_modifier_item::on_message(sys::state& state, typed_payload& payload) {
	if(auto const* fresh = payload.get<new_row_content<country_modifier_entry>>()) {
		// The pointer stays null when no such child was made, and the message still counts as
		// consumed.
		if(icon) {
			icon->entry = fresh->item;
			// Frame 0 stands for no modifier, so real icons are shifted by one: icon 3 shows frame
			// 4.
			icon->frame = fresh->item.modifier ? int32_t(state.container.modifier.icon[fresh->item.modifier]) + 1 : 0;
		}
		return message_result::consumed;
	}
	return message_result::unseen;
}

std::string_view country_modifiers_box::subelement_name(sys::state&) {
	return "country_modifier_item";
}
void country_modifiers_box::update_subelement(sys::state& state, country_modifier_item& sub, country_modifier_entry const& item) {
	update_subelement_by_content(state, sub, item);
}
void country_modifiers_box::on_update(sys::state& state) {
	// The entries must be gathered before update_subelements, which works from contents.
	country_modifiers(state, state.local_player_nation, contents);
	update_subelements(state);
}

} // namespace ui
