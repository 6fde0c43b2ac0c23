// The console's executor: one dispatch over the command id. Commands that change the game post
// cheat records from the local player, so they travel through a multiplayer game like any order;
// the local switches are bytes the game thread reads through atomic references.
#include "console/execute.hpp"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <limits>
#include <vector>

#include "commands/cheats.hpp"
#include "console/dumps.hpp"
#include "console/event_graph.hpp"
#include "console/fuzzy_match.hpp"
#include "console/information.hpp"
#include "console/map_dump.hpp"
#include "core/state.hpp"
#include "network/notices.hpp"
#include "queries/province_kinds.hpp"
#include "text/names.hpp"

namespace console {

namespace {

std::string const* text_of(argument_value const& v) {
	return std::get_if<std::string>(&v);
}
// A slot without a number reads as 0, so a caller that must tell the two apart has to look at the
// slot itself.
int32_t number_of(argument_value const& v) {
	auto const* n = std::get_if<int32_t>(&v);
	return n ? *n : 0;
}

// Flips a switch the game thread reads; answers its new state.
bool flip(uint8_t& flag) {
	// The load and the store are two separate steps, so this counts on a single thread doing the
	// flipping; the atomic access serves readers on other threads. Any nonzero byte counts as on:
	// 0 becomes 1, while 1 or 7 becomes 0.
	std::atomic_ref<uint8_t> const ref(flag);
	uint8_t const now = ref.load() ? 0 : 1;
	ref.store(now);
	return now != 0;
}
bool is_set(uint8_t const& flag) {
	return std::atomic_ref<uint8_t const>(flag).load() != 0;
}

constexpr std::string_view check_mark = "\xE2\x9C\x94"; // ✔
constexpr std::string_view cross_mark = "\xE2\x9C\x98"; // ✘

// One command in flight: it lives only for the dispatch call in execute_line and borrows the
// state, the parsed line and the sink. The player is copied from the state when the struct is
// built, so s has to stay declared ahead of player, and every post of the command carries the same
// sender.
struct run {
	sys::state& s;
	parsed_command const& p;
	line_sink& out;
	dcon::nation_id const player = s.local_player_nation;

	// The holder of the identity the slot names; null (the sender) when the slot is empty or the tag
	// names no identity.
	dcon::nation_id optional_nation(size_t slot) const {
		auto const* t = text_of(p.values[slot]);
		if(!t)
			return {};
		auto const identity = find_nation_or_suggest(s, out, *t);
		// An identity that exists but is held by no nation also gives null here.
		return identity ? s.container.identity_holder.nation[identity] : dcon::nation_id{};
	}
	// The player's identity, or the one the slot names.
	dcon::national_identity_id identity_or_players(size_t slot) const {
		// A typed tag that matches nothing gives null after its suggestions; it does not fall back
		// to the player.
		if(auto const* t = text_of(p.values[slot]))
			return find_nation_or_suggest(s, out, *t);
		return player ? dcon::national_identity_id(s.container.identity_holder_of_nation(player).value)
									: dcon::national_identity_id{};
	}
	dcon::nation_id nation_or_players(size_t slot) const {
		auto const identity = identity_or_players(slot);
		return identity ? s.container.identity_holder.nation[identity] : dcon::nation_id{};
	}
	// The province the zero-based number in slot 0 names; a line and null when there is none.
	dcon::province_id province() const {
		int32_t const n = number_of(p.values[0]);
		if(n < 0 || uint32_t(n) >= s.container.province_size()) {
			// The bound is widened to 64 bits before 1 is taken off, so an empty province table
			// prints "0 to -1" and not 4294967295.
			out.write_line("?RThere is no province ?W" + std::to_string(n) + "?R (0 to " +
				std::to_string(int64_t(s.container.province_size()) - 1) + ")");
			return {};
		}
		return dcon::province_id::from_index(n);
	}
	// Whole numbers up to 16777216 convert exactly; beyond that a float rounds, so 16777217
	// arrives as 16777216.
	float amount() const {
		return float(number_of(p.values[0]));
	}
	// The argument is the switch as it stands before the toggle, so the mark shows the state the
	// toggle leads to: a switch that is on now prints the false mark.
	void toggle_answer(bool set_now) const {
		out.write_line(set_now ? "@(F)" : "@(T)");
	}
	void mark_answer(bool set_now) const {
		out.write_line(set_now ? cross_mark : check_mark);
	}

	void tag() const;
	void help() const;
	void conquer() const;
	void innovate() const;
	void dispatch() const;
};

// An exact tag posts the switch; anything else only gets suggestions. Dereferencing slot 0 counts
// on the command table marking it required, because execute_line then turns away a line that lacks
// it.
void run::tag() const {
	auto const& typed = *text_of(p.values[0]);
	if(find_nation_by_tag(s, typed)) {
		if(auto const identity = find_nation_or_suggest(s, out, typed)) {
			command::post::cheat_switch_nation(s, player, identity);
			out.write_line("Switching to @" + typed + " ?Y" + typed + "?W");
		}
	} else {
		closest_match by_tag;
		closest_match by_name;
		// The search keeps references to both records, so the loop leaves its results in by_tag
		// and by_name.
		closest_identity_search const search{s, typed, by_tag, by_name};
		uint32_t const count = s.container.national_identity_size();
		for(uint32_t i = 0; i < count; ++i)
			update_closest_identity(search, dcon::national_identity_id::from_index(int32_t(i)));
		write_suggestions(s, out, typed, by_tag, by_name);
	}
	s.ui_refresh_requested.store(1);
}

void run::help() const {
	auto const* wanted = text_of(p.values[0]);
	if(!wanted) {
		out.write_line("Here's some helpful commands ^-^");
		for(auto const& c : command_table())
			out.write_line(help_line(c));
		return;
	}
	if(auto const* c = find_command(*wanted)) {
		out.write_line(help_line(*c));
		return;
	}
	out.write_line("Command " + *wanted + " not found :<");
	// Distances count case, and only a strictly smaller one replaces the record, so the earliest
	// command in the table wins a tie. The pointer stays null only when the table is empty.
	command_info const* closest = nullptr;
	uint32_t best = std::numeric_limits<uint32_t>::max();
	for(auto const& c : command_table()) {
		uint32_t const d = levenshtein_distance(c.name, *wanted);
		if(d < best) {
			best = d;
			closest = &c;
		}
	}
	if(closest)
		out.write_line("Did you mean ?Y" + std::string(closest->name) + "?! (" + std::string(closest->description) + ")?");
}

void run::conquer() const {
	auto const& typed = *text_of(p.values[0]);
	std::vector<dcon::province_id> taken;
	uint32_t const count = s.container.province_size();
	// Only the exact capitals ALL select every land province. The word is tested before the tag
	// lookup, so it is never taken for a nation's tag here.
	if(typed == "ALL") {
		// The sea has no owner to take it from.
		for(uint32_t i = 0; i < count; ++i)
			if(auto const prov = dcon::province_id::from_index(int32_t(i)); provinces::is_land(s, prov))
				taken.push_back(prov);
	} else {
		auto const identity = find_nation_or_suggest(s, out, typed);
		auto const holder = identity ? s.container.identity_holder.nation[identity] : dcon::nation_id{};
		// Stops on an unknown tag, whose suggestions are already written, and also, without a
		// line, on an identity no nation holds.
		if(!holder)
			return;
		for(uint32_t i = 0; i < count; ++i)
			if(auto const prov = dcon::province_id::from_index(int32_t(i)); s.container.province_ownership.nation[prov] == holder)
				taken.push_back(prov);
	}
	// Posts never get lost: what the ring cannot take waits in its overflow, in order.
	for(auto const prov : taken)
		command::post::cheat_change_province_owner(s, player, prov, player);
}

void run::innovate() const {
	std::string wanted = *text_of(p.values[0]);
	for(auto& c : wanted)
		if(c == '_')
			c = ' ';
	uint32_t const count = s.container.invention_size();
	for(uint32_t i = 0; i < count; ++i) {
		auto const inv = dcon::invention_id::from_index(int32_t(i));
		auto name = text::key_to_plain_string(s, s.container.invention.name[inv]);
		// Only the stored name is folded, and only A to Z; other bytes, such as those of accented
		// letters, are compared as they are. The typed text gets no folding here, just its
		// underscores turned into spaces.
		for(auto& c : name)
			if(c >= 'A' && c <= 'Z')
				c = char(c - 'A' + 'a');
		if(name == wanted) {
			command::post::cheat_innovate(s, player, inv);
			return;
		}
	}
	out.write_line("Couldn't find innovation: " + wanted);
}

void run::dispatch() const {
	auto& cheats = s.console_cheats;
	using id = command_id;
	switch(p.command.id) {
	case id::none:
		break;
	case id::reload:
		out.write_line("Reloading...");
		out.reload_map();
		break;
	case id::abort:
		out.write_line("Aborting...");
		std::abort();
	case id::clr:
		out.clear_lines();
		break;
	case id::fps:
		out.toggle_frame_rate_counter();
		break;
	case id::tag:
		tag();
		break;
	case id::help:
		help();
		break;
	case id::cheat:
		command::post::cheat_westernize(s, player);
		// The empty nation in these posts stands for the sender, as it does when optional_nation
		// finds an empty slot.
		command::post::cheat_add_cb_progress(s, player, 1000.0f, {});
		command::post::cheat_add_research_points(s, player, 100000.0f, {});
		command::post::cheat_add_diplomatic_points(s, player, 99.0f, {});
		break;
	case id::dp:
		command::post::cheat_add_diplomatic_points(s, player, amount(), optional_nation(1));
		break;
	case id::rp:
		command::post::cheat_add_research_points(s, player, amount(), optional_nation(1));
		break;
	case id::inf:
		command::post::cheat_add_infamy(s, player, amount(), optional_nation(1));
		break;
	case id::money:
		command::post::cheat_add_money(s, player, amount(), optional_nation(1));
		break;
	case id::west:
		command::post::cheat_westernize(s, player);
		break;
	case id::unwest:
		command::post::cheat_unwesternize(s, player);
		break;
	case id::cbp:
		command::post::cheat_add_cb_progress(s, player, amount(), optional_nation(1));
		break;
	case id::crisis:
		command::post::cheat_start_crisis(s, player);
		break;
	case id::end_game:
		command::post::cheat_end_game(s, player);
		break;
	case id::event: {
		// Without a tag the event goes to the player's own nation. When no holder comes out, the
		// post without a target nation is used instead, and that includes a mistyped tag, after
		// its suggestions.
		auto const identity = identity_or_players(1);
		auto const holder = identity ? s.container.identity_holder.nation[identity] : dcon::nation_id{};
		if(holder)
			command::post::cheat_fire_event_for_nation(s, player, number_of(p.values[0]), holder);
		else
			command::post::cheat_fire_event(s, player, number_of(p.values[0]));
		break;
	}
	case id::angry:
		command::post::cheat_add_militancy(s, player, amount());
		break;
	case id::pr:
		command::post::cheat_add_prestige(s, player, amount(), optional_nation(1));
		break;
	case id::fa:
		command::post::cheat_force_alliance(s, player, optional_nation(0));
		break;
	case id::toggle_ai: {
		auto const identity = find_nation_or_suggest(s, out, *text_of(p.values[0]));
		auto const n = identity ? s.container.identity_holder.nation[identity] : dcon::nation_id{};
		if(n) {
			// The mark tells what the nation is about to become: one under player control now
			// prints the true mark for AI.
			out.write_line(s.container.nation.is_player_controlled.get(n) ? "@(T) AI" : "@(F) AI");
			command::post::cheat_toggle_ai(s, player, n);
		}
		break;
	}
	case id::ar:
		// Here and in the other posted toggles the switch is read before the post, because the
		// answer is worked out from the old value; a later read could see the new one and turn the
		// answer round.
		toggle_answer(is_set(cheats.always_allow_reforms));
		command::post::cheat_toggle_always_allow_reforms(s, player);
		break;
	case id::dida:
		toggle_answer(is_set(cheats.always_allow_decisions));
		command::post::cheat_toggle_always_allow_decisions(s, player);
		break;
	case id::didp:
		toggle_answer(is_set(cheats.always_display_decisions));
		command::post::cheat_toggle_always_display_decisions(s, player);
		break;
	case id::ym:
		toggle_answer(is_set(cheats.always_accept_deals));
		command::post::cheat_toggle_always_accept_deals(s, player);
		break;
	case id::cc:
		command::post::cheat_complete_constructions(s, player);
		break;
	case id::ir: {
		// There is no byte for this switch: it is a list of nations, and the player's presence in
		// it counts as on.
		auto const& list = cheats.instant_research_nations;
		toggle_answer(std::find(list.begin(), list.end(), player) != list.end());
		command::post::cheat_toggle_instant_research(s, player);
		break;
	}
	case id::spectate:
		command::post::cheat_switch_nation(s, player, s.national_definitions.rebel_id);
		break;
	case id::conquer:
		conquer();
		break;
	case id::chow:
	case id::chcow:
		// A bad province number has already printed its line and posts nothing. An empty slot 1
		// means the player's nation.
		if(auto const prov = province())
			command::post::cheat_change_province_owner(s, player, prov, nation_or_players(1));
		break;
	case id::chcon:
		if(auto const prov = province())
			command::post::cheat_change_province_controller(s, player, prov, nation_or_players(1));
		break;
	case id::tcore:
		if(auto const prov = province())
			command::post::cheat_toggle_core(s, player, prov, nation_or_players(1));
		break;
	case id::addpop:
		command::post::cheat_add_population(s, player, number_of(p.values[0]));
		break;
	case id::instant_army:
		mark_answer(is_set(cheats.instant_army));
		command::post::cheat_toggle_instant_army(s, player);
		break;
	case id::instant_navy:
		mark_answer(is_set(cheats.instant_navy));
		command::post::cheat_toggle_instant_navy(s, player);
		break;
	case id::instant_industry:
		mark_answer(is_set(cheats.instant_industry));
		command::post::cheat_toggle_instant_industry(s, player);
		break;
	case id::add_year:
		command::post::cheat_add_days(s, player, years_to_days(number_of(p.values[0])));
		break;
	case id::innovate:
		innovate();
		break;
	case id::saopt:
		command::post::cheat_set_auto_choice_all(s, player);
		break;
	case id::caopt:
		command::post::cheat_clear_auto_choice_all(s, player);
		break;
	case id::provid:
		// flip changes the byte at once and answers the new state; the negation turns that back
		// into the old one, which mark_answer expects. From off: flip gives true, the argument is
		// false, the check mark is printed.
		mark_answer(!flip(cheats.show_ids_in_tooltips));
		break;
	case id::doos:
		mark_answer(!flip(cheats.daily_oos_check));
		break;
	case id::provnames:
		mark_answer(!flip(cheats.daily_province_names));
		break;
	case id::dtt:
	case id::ww:
		break;
	case id::stats: {
		auto const* word = text_of(p.values[0]);
		// The view must live until write_stats returns, since its address is passed. A null
		// pointer, not an empty word, is what asks for the option list.
		std::string_view const view = word ? std::string_view(*word) : std::string_view{};
		write_stats(s, out, word ? &view : nullptr);
		break;
	}
	case id::colour:
		write_colour_codes(out);
		break;
	case id::aiel:
		write_ai_eligibility(s, out);
		break;
	case id::gi:
		write_game_information(s, out);
		break;
	case id::lnv:
		write_national_variables(s, out);
		break;
	case id::lgv:
		write_global_flags(s, out);
		break;
	case id::lnf:
		write_national_flags(s, out);
		break;
	case id::laf:
		write_all_variables_and_flags(s, out);
		break;
	case id::oos:
		write_out_of_sync_files(s, out);
		break;
	case id::dxlsl:
		write_tag_localisations(s, out);
		break;
	case id::ecodump:
		toggle_economy_dump(s, out);
		break;
	case id::graph:
		write_event_graph(s, out);
		break;
	case id::dmap:
		write_map_dump(s, out, text_of(p.values[0]));
		break;
	}
}

} // namespace

int32_t first_missing_argument(parsed_command const& command) noexcept {
	// Slots are checked from left to right and the answer is the zero-based index of the first
	// gap. A required number in slot 0 that was parsed as text gives 0.
	for(size_t i = 0; i < argument_slots; ++i) {
		auto const kind = command.command.arguments[i].kind;
		if(kind.optional || kind.type == argument_type::empty)
			continue;
		bool const has = kind.type == argument_type::numeric ? std::holds_alternative<int32_t>(command.values[i])
																												 : std::holds_alternative<std::string>(command.values[i]);
		if(!has)
			return int32_t(i);
	}
	return -1;
}

std::string help_line(command_info const& command) {
	// The first three bytes are the bullet in UTF-8. After them each ?Y or ?G colour is closed by
	// ?! so that the description prints in the default colour.
	std::string out = "\xE2\x80\xA2 ?Y";
	out.append(command.name).append("?! ");
	for(auto const& a : command.arguments) {
		if(a.kind.type == argument_type::empty)
			continue;
		if(a.kind.optional)
			out.append("?Y[(optional)?!").append(a.name).append("] ");
		else
			out.append("?G(").append(a.name).append(")?! ");
	}
	out.append("- ").append(command.description);
	return out;
}

int32_t years_to_days(int32_t years) noexcept {
	// The product is taken in 64 bits so that it cannot overflow before the clamps. Every year
	// counts 365 days, with no leap days: 10 gives 3650, and 5883517 would give 2147483705, above
	// the 32-bit limit of 2147483647, so it is cut to that limit.
	int64_t const days = int64_t(years) * 365;
	if(days > std::numeric_limits<int32_t>::max())
		return std::numeric_limits<int32_t>::max();
	if(days < std::numeric_limits<int32_t>::min())
		return std::numeric_limits<int32_t>::min();
	return int32_t(days);
}

line_result execute_line(sys::state& state, std::string_view line, line_sink& out) {
	if(line.empty())
		return line_result::not_a_command;
	auto const parsed = parse_command_line(line);
	// Both early returns come before the chat post and the echo, which keeps the promise that a
	// line that is no command leaves no trace.
	if(parsed.command.id == command_id::none)
		return line_result::not_a_command;
	// Sent before the argument check, so in a multiplayer game a command with a missing argument
	// is still posted to the chat.
	if(state.network_mode != sys::network_mode_type::single_player)
		command::post::chat_message(state, state.local_player_nation, line, dcon::nation_id{});
	out.write_line(line);
	// This check has to come before dispatch: several commands dereference the text of a slot
	// without testing it.
	if(int32_t const missing = first_missing_argument(parsed); missing >= 0) {
		auto const type = parsed.command.arguments[size_t(missing)].kind.type;
		std::string_view const name = type == argument_type::text ? "text" : type == argument_type::tag ? "tag" : "numeric";
		out.write_line("Command requires a ?Y" + std::string(name) + "?W argument at " + std::to_string(missing));
		return line_result::missing_argument;
	}
	run{state, parsed, out}.dispatch();
	out.write_line("");
	return line_result::executed;
}

} // namespace console
