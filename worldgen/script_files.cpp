// Events, decisions, on_actions and stored conditions: a realistic mix of conditions and effects.
#include <algorithm>

#include "worldgen/world.hpp"

namespace worldgen {

namespace {

// Writes conditions and effects at an indentation, drawing names from the world.
class script_writer {
public:
	script_writer(world const& w, rng& r, std::vector<std::string> const& flags) : w(w), r(r), flags(flags) { }

	std::string tag() { return w.nations[r.below(uint32_t(w.nations.size()))].tag; }
	std::string flag() { return r.pick(flags); }
	std::string modifier() { return r.pick(w.event_modifiers); }
	std::string land_province() { return std::to_string(1 + r.below(w.land_count)); }

	std::string nation_condition(std::string const& in, int32_t depth) {
		switch(r.below(depth > 0 ? 26 : 20)) {
		case 0: return in + "year = " + std::to_string(r.between(1836, 1900)) + "\n";
		case 1: return in + "prestige = " + std::to_string(r.between(5, 80)) + "\n";
		case 2: return in + "has_country_flag = " + flag() + "\n";
		case 3: return in + "NOT = { has_country_flag = " + flag() + " }\n";
		case 4: return in + "has_global_flag = " + flag() + "\n";
		case 5: return in + "war = " + (r.percent(50) ? "yes" : "no") + "\n";
		case 6: return in + "is_greater_power = yes\n";
		case 7: return in + "civilized = " + (r.percent(70) ? "yes" : "no") + "\n";
		case 8: return in + "tag = " + tag() + "\n";
		case 9: return in + "owns = " + land_province() + "\n";
		case 10: return in + "primary_culture = " + w.cultures[r.below(uint32_t(w.cultures.size()))].name + "\n";
		case 11: return in + "religion = " + w.religions[r.below(uint32_t(w.religions.size()))].name + "\n";
		case 12: return in + "has_country_modifier = " + modifier() + "\n";
		case 13: return in + "war_exhaustion = " + std::to_string(r.between(5, 40)) + "\n";
		case 14: return in + "literacy = " + decimal(r.between(10, 90), 2) + "\n";
		case 15: return in + "average_militancy = " + std::to_string(r.between(1, 7)) + "\n";
		case 16: return in + "money = " + std::to_string(r.between(1, 100) * 1000) + "\n";
		case 17: return in + "government = " + r.pick(w.governments) + "\n";
		case 18: return in + "plurality = " + std::to_string(r.between(5, 60)) + "\n";
		case 19: return in + "is_vassal = no\n";
		case 20: {
			std::string s = in + (r.percent(50) ? "OR" : "AND") + " = {\n";
			s += nation_condition(in + "\t", depth - 1) + nation_condition(in + "\t", depth - 1);
			return s + in + "}\n";
		}
		case 21:
			return in + "any_owned_province = {\n" + province_condition(in + "\t", depth - 1) + province_condition(in + "\t", 0) +
				in + "}\n";
		case 22: return in + "capital_scope = {\n" + province_condition(in + "\t", 0) + in + "}\n";
		// Walks over every owned province and its core holders, compared with the scope's own nation.
		case 23: return in + "any_owned_province = { any_core = { primary_culture = THIS civilized = no } }\n";
		case 24: return in + "NOT = { any_owned_province = { NOT = { is_core = THIS } any_core = { is_greater_power = yes } } }\n";
		default: return in + "NOT = {\n" + nation_condition(in + "\t", depth - 1) + in + "}\n";
		}
	}

	std::string province_condition(std::string const& in, int32_t depth) {
		switch(r.below(depth > 0 ? 9 : 7)) {
		case 0: return in + "is_capital = " + (r.percent(50) ? "yes" : "no") + "\n";
		case 1: return in + "is_core = " + tag() + "\n";
		case 2: return in + "life_rating = " + std::to_string(r.between(15, 40)) + "\n";
		case 3: return in + "trade_goods = " + w.goods[size_t(r.below(uint32_t(w.goods.size())))].name + "\n";
		case 4: return in + "is_coastal = yes\n";
		case 5: return in + "continent = " + r.pick(w.continents) + "\n";
		case 6: return in + "has_province_modifier = " + modifier() + "\n";
		// From the province to its owner, over the owner's provinces and their core holders.
		case 7: return in + "owner = { any_owned_province = { any_core = { primary_culture = THIS } is_core = THIS } }\n";
		default: return in + "owner = {\n" + nation_condition(in + "\t", depth - 1) + in + "}\n";
		}
	}

	std::string nation_effect(std::string const& in, int32_t depth) {
		switch(r.below(depth > 0 ? 21 : 16)) {
		// An event's or a decision's prestige: a point or two either way. The events a nation happens
		// to meet again and again must not outweigh its standing.
		case 0: return in + "prestige = " + std::to_string(r.between(-2, 2)) + "\n";
		case 1: return in + "treasury = " + std::to_string(r.between(-50, 50) * 100) + "\n";
		case 2: return in + "badboy = " + decimal(r.between(1, 30), 1) + "\n";
		case 3: return in + "plurality = " + decimal(r.between(-20, 20), 1) + "\n";
		case 4: return in + "research_points = " + std::to_string(r.between(50, 2000)) + "\n";
		case 5: return in + "set_country_flag = " + flag() + "\n";
		case 6: return in + "clr_country_flag = " + flag() + "\n";
		case 7: return in + "set_global_flag = " + flag() + "\n";
		case 8:
			return in + "add_country_modifier = {\n" + in + "\tname = " + modifier() + "\n" + in + "\tduration = " +
				std::to_string(r.between(1, 36) * 30) + "\n" + in + "}\n";
		case 9: return in + "war_exhaustion = " + std::to_string(r.between(-5, 5)) + "\n";
		case 10: return in + "money = " + std::to_string(r.between(1, 40) * 500) + "\n";
		case 11: return in + "remove_country_modifier = " + modifier() + "\n";
		case 12: return in + "years_of_research = " + decimal(r.between(1, 10), 1) + "\n";
		case 13: return in + "capital_scope = {\n" + province_effect(in + "\t", 0) + in + "}\n";
		case 14: return in + "political_reform = " + political_option() + "\n";
		case 15: return in + "any_pop = {\n" + in + "\tmilitancy = " + std::to_string(r.between(-2, 2)) + "\n" + in + "}\n";
		case 16: {
			std::string s = in + "random_list = {\n";
			s += in + "\t" + std::to_string(r.between(10, 90)) + " = {\n" + nation_effect(in + "\t\t", 0) + in + "\t}\n";
			s += in + "\t" + std::to_string(r.between(10, 90)) + " = {\n" + nation_effect(in + "\t\t", 0) + in + "\t}\n";
			return s + in + "}\n";
		}
		case 17:
			return in + "any_owned = {\n" + in + "\tlimit = {\n" + province_condition(in + "\t\t", 0) + in + "\t}\n" +
				province_effect(in + "\t", depth - 1) + in + "}\n";
		case 18: return in + "random_owned = {\n" + province_effect(in + "\t", depth - 1) + in + "}\n";
		// Moves every pop's support towards an issue option.
		case 19: return in + "dominant_issue = { value = " + any_option() + " factor = 0.05 }\n";
		default:
			return in + "if = {\n" + in + "\tlimit = {\n" + nation_condition(in + "\t\t", 0) + in + "\t}\n" +
				nation_effect(in + "\t", depth - 1) + in + "}\n";
		}
	}

	std::string province_effect(std::string const& in, int32_t depth) {
		switch(r.below(depth > 0 ? 9 : 8)) {
		case 0: return in + "life_rating = " + std::to_string(r.between(-3, 3)) + "\n";
		case 1:
			return in + "add_province_modifier = {\n" + in + "\tname = " + modifier() + "\n" + in + "\tduration = " +
				std::to_string(r.between(1, 24) * 30) + "\n" + in + "}\n";
		case 2: return in + "fort = 1\n";
		case 3: return in + "railroad = 1\n";
		case 4: return in + "trade_goods = " + w.goods[size_t(r.below(uint32_t(w.goods.size())))].name + "\n";
		case 5: return in + "set_province_flag = " + flag() + "\n";
		case 6: return in + "rgo_size = " + std::to_string(r.between(1, 2)) + "\n";
		case 7: return in + "any_pop = {\n" + in + "\tconsciousness = " + std::to_string(r.between(-2, 2)) + "\n" + in + "}\n";
		default: return in + "owner = {\n" + nation_effect(in + "\t", depth - 1) + in + "}\n";
		}
	}

	// An option of the issues that pops hold opinions on.
	std::string any_option() {
		std::vector<std::string const*> options;
		for(auto const& is : w.issues)
			if(is.group < 3)
				for(auto const& o : is.options)
					options.push_back(&o);
		return *options[r.below(uint32_t(options.size()))];
	}

	std::string political_option() {
		std::vector<std::string const*> options;
		for(auto const& is : w.issues)
			if(is.group == 1)
				for(auto const& o : is.options)
					options.push_back(&o);
		return *options[r.below(uint32_t(options.size()))];
	}

private:
	world const& w;
	rng& r;
	std::vector<std::string> const& flags;
};

// One event: a condition with its mean time, or fired only by others; options with effects, some
// firing an event that only others fire.
std::string event_text(world const& w, rng& r, script_writer& sw, bool is_national, uint32_t id, bool triggered_only,
	std::string& localisation) {
	std::string const key = "EVT" + std::to_string(id);
	localisation += localisation_line(key + "_NAME", (is_national ? "News " : "Local news ") + std::to_string(id)) +
		localisation_line(key + "_DESC", std::string("Word of ") + (is_national ? "a national matter" : "a local matter") + " (" +
			std::to_string(id) + ") reaches the government.");
	std::string s = std::string(is_national ? "country_event" : "province_event") + " = {\n\tid = " + std::to_string(id) +
		"\n\ttitle = \"" + key + "_NAME\"\n\tdesc = \"" + key + "_DESC\"\n\tpicture = \"scene_" + std::to_string(id % 17) + "\"\n";
	if(triggered_only) {
		s += "\tis_triggered_only = yes\n";
	} else {
		s += "\n\ttrigger = {\n";
		int32_t const conditions = r.between(1, 4);
		for(int32_t c = 0; c < conditions; ++c)
			s += is_national ? sw.nation_condition("\t\t", 2) : sw.province_condition("\t\t", 2);
		if(is_national && r.percent(10))
			s += "\t\ttest = " + std::string(r.percent(50) ? "is_elected_rule" : "is_strong_nation") + "\n";
		// A province event is tried for every province its trigger holds in: it takes decades to
		// happen in one, so that a nation sees it every few years and not every month.
		s += "\t}\n\tmean_time_to_happen = {\n\t\tmonths = " +
			std::to_string(is_national ? r.between(24, 480) : r.between(240, 2400)) + "\n";
		int32_t const modifiers = r.between(0, 2);
		for(int32_t m = 0; m < modifiers; ++m)
			s += "\t\tmodifier = {\n\t\t\tfactor = " + decimal(r.between(2, 20), 1) + "\n" +
				(is_national ? sw.nation_condition("\t\t\t", 1) : sw.province_condition("\t\t\t", 1)) + "\t\t}\n";
		s += "\t}\n";
		if(r.percent(30))
			s += "\tfire_only_once = yes\n";
	}
	int32_t const options = r.between(1, 3);
	for(int32_t o = 0; o < options; ++o) {
		s += "\n\toption = {\n\t\tname = \"" + key + "_" + char('A' + o) + "\"\n";
		static constexpr std::string_view answers[] = { "So be it", "We will see", "Not now" };
		localisation += localisation_line(key + "_" + char('A' + o), std::string(answers[o % 3]));
		int32_t const effects = r.between(1, 3);
		for(int32_t x = 0; x < effects; ++x)
			s += is_national ? sw.nation_effect("\t\t", 2) : sw.province_effect("\t\t", 2);
		// Chains: an option fires an event that only others fire.
		if(r.percent(20)) {
			if(is_national && !w.triggered_only_national.empty())
				s += "\t\tcountry_event = " + std::to_string(r.pick(w.triggered_only_national)) + "\n";
			else if(!is_national && !w.triggered_only_provincial.empty())
				s += "\t\tprovince_event = { id = " + std::to_string(r.pick(w.triggered_only_provincial)) + " days = " +
					std::to_string(r.between(1, 30)) + " }\n";
		}
		if(options > 1)
			s += "\t\tai_chance = { factor = " + std::to_string(r.between(1, 5)) + " }\n";
		s += "\t}\n";
	}
	return s + "}\n";
}

} // namespace

void write_script_files(world& w, rng& r, name_maker& names, file_set& out) {
	std::vector<std::string> flags;
	for(int32_t i = 0; i < 60; ++i)
		flags.push_back(names.key(2, 3) + "_done");
	script_writer sw(w, r, flags);

	out["scripted triggers/generated_triggers.txt"] = "# Conditions written once and tested by name.\n"
		"is_elected_rule = {\n\tmain_parameter = nation\n\tOR = {\n\t\tgovernment = " + w.governments[1] +
		"\n\t\tgovernment = " + w.governments[2] + "\n\t}\n}\n"
		"is_strong_nation = {\n\tmain_parameter = nation\n\tprestige = 40\n\tis_greater_power = yes\n}\n";

	// Events: three national to one provincial, about a third fired only by others.
	uint32_t const total = w.size.events;
	uint32_t const provincial = total / 4;
	uint32_t const national = total - provincial;
	std::vector<uint32_t> national_ids, provincial_ids;
	for(uint32_t i = 0; i < national; ++i)
		national_ids.push_back(10000 + i);
	for(uint32_t i = 0; i < provincial; ++i)
		provincial_ids.push_back(60000 + i);
	auto triggered_only = [](uint32_t k) { return k % 3 == 1; };
	for(uint32_t k = 0; k < national; ++k)
		if(triggered_only(k))
			w.triggered_only_national.push_back(national_ids[k]);
	for(uint32_t k = 0; k < provincial; ++k)
		if(triggered_only(k))
			w.triggered_only_provincial.push_back(provincial_ids[k]);

	std::string localisation; // the events' titles, descriptions and options, then the decisions' names
	uint32_t const per_file = 25;
	for(uint32_t start = 0; start < total; start += per_file) {
		std::string file = "# Generated events " + std::to_string(start + 1) + " to " + std::to_string(std::min(total, start + per_file)) + ".\n";
		for(uint32_t e = start; e < std::min(total, start + per_file); ++e) {
			bool const is_national = e < national;
			uint32_t const k = is_national ? e : e - national;
			uint32_t const id = is_national ? national_ids[k] : provincial_ids[k];
			file += event_text(w, r, sw, is_national, id, triggered_only(k), localisation) + "\n";
		}
		out["events/Generated" + std::to_string(start / per_file + 1) + ".txt"] = file;
	}

	// on_actions: national pulses and elections, provincial battles.
	std::string on_actions = "# Events fired when things happen: chance = event id.\n";
	size_t cursor = 0;
	for(auto key : {"on_yearly_pulse", "on_quarterly_pulse", "on_election_tick", "on_new_great_nation", "on_lost_great_nation"}) {
		on_actions += std::string(key) + " = {\n";
		for(int32_t i = 0; i < 6 && cursor < w.triggered_only_national.size(); ++i)
			on_actions += "\t" + std::to_string(r.between(10, 200)) + " = " + std::to_string(w.triggered_only_national[cursor++]) + "\n";
		on_actions += "}\n";
	}
	cursor = 0;
	for(auto key : {"on_battle_won", "on_battle_lost"}) {
		on_actions += std::string(key) + " = {\n";
		for(int32_t i = 0; i < 6 && cursor < w.triggered_only_provincial.size(); ++i)
			on_actions += "\t" + std::to_string(r.between(100, 40000)) + " = " +
				std::to_string(w.triggered_only_provincial[cursor++]) + "\n";
		on_actions += "}\n";
	}
	out["common/on_actions.txt"] = on_actions;

	// Decisions, 25 a file.
	uint32_t const decisions = w.size.decisions;
	for(uint32_t start = 0; start < decisions; start += per_file) {
		std::string file = "political_decisions = {\n";
		for(uint32_t d = start; d < std::min(decisions, start + per_file); ++d) {
			auto const name = names.key(2, 3) + "_decision";
			auto const title = words_of(name);
			localisation += localisation_line(name + "_title", title) + localisation_line(name + "_desc", title + ": the government may decide it.");
			auto const& own_flag = flags[d % flags.size()];
			file += "\t" + name + " = {\n\t\tpicture = \"decision_" + std::to_string(d % 9) + "\"\n\t\tpotential = {\n\t\t\tNOT = { has_country_flag = " +
				own_flag + " }\n" + sw.nation_condition("\t\t\t", 1) + "\t\t}\n\t\tallow = {\n";
			int32_t const conditions = r.between(1, 3);
			for(int32_t c = 0; c < conditions; ++c)
				file += sw.nation_condition("\t\t\t", 2);
			file += "\t\t}\n\t\teffect = {\n\t\t\tset_country_flag = " + own_flag + "\n";
			int32_t const effects = r.between(1, 4);
			for(int32_t x = 0; x < effects; ++x)
				file += sw.nation_effect("\t\t\t", 2);
			file += "\t\t}\n\t\tai_will_do = {\n\t\t\tfactor = 1\n";
			if(r.percent(50))
				file += "\t\t\tmodifier = {\n\t\t\t\tfactor = 0\n" + sw.nation_condition("\t\t\t\t", 0) + "\t\t\t}\n";
			file += "\t\t}\n\t}\n";
		}
		out["decisions/Generated" + std::to_string(start / per_file + 1) + ".txt"] = file + "}\n";
	}
	out["localisation/generated_events.csv"] = localisation;
}

} // namespace worldgen
