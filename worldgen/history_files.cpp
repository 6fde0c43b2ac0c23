// History: provinces, pops, nations, their forces and relations, alliances, vassals and wars.
#include <algorithm>
#include <set>
#include <tuple>

#include "worldgen/world.hpp"

namespace worldgen {

namespace {

// The order matters: write_pop_history draws an index below 11 into this table and fixes the first
// entries of a province by position, so 7 must stay farmers, 8 labourers, 0 aristocrats and 10
// soldiers.
constexpr std::string_view pop_types[] = {"aristocrats", "artisans", "bureaucrats", "capitalists", "clergymen", "clerks",
	"craftsmen", "farmers", "labourers", "officers", "soldiers"};

// The nation must be a valid index. Unowned land carries a negative owner, so callers test for
// that before they ask for a tag.
std::string const& tag_of(world const& w, int32_t nation) {
	return w.nations[size_t(nation)].tag;
}

// One pop before it is written. Culture, religion and rebels are indexes into the world's tables
// and become names only on output; province is the province's number, not its index.
struct pop_entry {
	uint32_t province = 0;
	std::string_view type;
	int32_t culture = 0;
	int32_t religion = 0;
	int32_t size = 0;
	int32_t militancy = 0;
	// -1 stands for no rebels, since 0 is a valid index into the rebel types.
	int32_t rebels = -1;
};

// Nations that hold land, and a landless nation with cores in the land of a holder.
std::vector<int32_t> landless_nations(world const& w) {
	std::vector<int32_t> v;
	for(size_t i = 0; i < w.nations.size(); ++i)
		if(w.nations[i].provinces.empty())
			v.push_back(int32_t(i));
	return v;
}

// Province files by continent, with a CSV of the unowned land.
void write_province_history(world const& w, rng& r, std::vector<int32_t> const& landless,
	std::vector<int32_t> const& core_holder, file_set& out) {
	for(size_t c = 0; c < w.continents.size(); ++c) {
		std::string csv;
		// The first land_count provinces are the land, so the sea is never visited. The scan is
		// repeated for each continent so that one CSV gathers all of its unowned land.
		for(uint32_t i = 0; i < w.land_count; ++i) {
			auto const& p = w.provinces[i];
			if(p.continent != c)
				continue;
			auto const& good = w.goods[size_t(p.good)].name;
			// Unowned land gets a CSV row and no file of its own. It leaves the loop before any
			// random draw, so it does not move the generator.
			if(p.owner < 0) {
				csv += std::to_string(p.number) + ";;;;" + good + ";" + std::to_string(p.life_rating) + ";0;0\r\n";
				continue;
			}
			auto const& owner = tag_of(w, p.owner);
			auto const& n = w.nations[size_t(p.owner)];
			std::string s = "owner = " + owner + "\ncontroller = " + owner + "\nadd_core = " + owner + "\n";
			// The chance is tested last, so a draw is spent only on the holder's provinces outside
			// its capital. Changing the order of the tests would shift every later draw and with
			// it the rest of the world.
			for(auto l : landless)
				if(core_holder[size_t(l)] == p.owner && p.number != n.capital && r.percent(50))
					s += "add_core = " + tag_of(w, l) + "\n";
			s += "trade_goods = " + good + "\nlife_rating = " + std::to_string(p.life_rating) + "\n";
			if(r.percent(10))
				s += "terrain = " + std::string(r.percent(50) ? "hills" : "forest") + "\n";
			bool const capital = n.capital == p.number;
			// A capital always has a fort and skips the 15 percent draw; the same pattern gives
			// every coastal capital a naval base below.
			if(capital || r.percent(15))
				s += "fort = " + std::to_string(r.between(1, 2)) + "\n";
			if(n.civilized && r.percent(capital ? 80 : 20))
				s += "railroad = 1\n";
			if(p.coastal && (capital || r.percent(10)))
				s += "naval_base = " + std::to_string(r.between(1, 2)) + "\n";
			// Only the capital of a civilised nation can start with a factory. Its name is the
			// drawn good's name with "_works" added, so a good called steel would give
			// steel_works.
			if(capital && n.civilized && r.percent(70)) {
				s += "party_loyalty = {\n\tideology = " + w.ideologies[0] + "\n\tloyalty_value = " + std::to_string(r.between(5, 30)) +
					"\n}\nstate_building = {\n\tlevel = 1\n\tbuilding = " + w.goods[size_t(r.pick(w.factory_goods))].name +
					"_works\n\tupgrade = yes\n}\n";
			}
			if(r.percent(10)) {
				auto const& second = w.goods[size_t(r.below(uint32_t(w.goods.size())))].name;
				s += "rgo_distribution = {\n\tentry = {\n\t\ttrade_good = " + good + "\n\t\tmax_employment = 60000\n\t}\n"
					"\tentry = {\n\t\ttrade_good = " + second + "\n\t\tmax_employment = 20000\n\t}\n}\n";
			}
			if(r.percent(8))
				s += std::to_string(r.between(1837, 1870)) + ".1.1 = {\n\tfort = 3\n}\n";
			out["history/provinces/" + w.continents[c] + "/" + std::to_string(p.number) + " - " + p.name + ".txt"] = s;
		}
		// A continent whose land is all owned gets no CSV.
		if(!csv.empty())
			out["history/provinces/" + w.continents[c] + "/unclaimed.csv"] = csv;
	}
}

// Pops: exactly size.pops entries spread over the land, each owned province with soldiers.
void write_pop_history(world const& w, rng& r, file_set& out) {
	// The remainder goes to the first provinces, one pop each, so the total is exact. With 2650
	// pops on 500 provinces, per is 5 and extra is 150: 150 provinces get 6 and 350 get 5, 900 +
	// 1750 = 2650. There must be at least one land province.
	uint32_t const per = w.size.pops / w.land_count;
	uint32_t const extra = w.size.pops % w.land_count;
	// Slot 0 holds the pops of unowned land and slot i + 1 those of nation i, so an owner of -1
	// lands on 0 without a special case.
	std::vector<std::vector<pop_entry>> by_nation(w.nations.size() + 1);
	for(uint32_t i = 0; i < w.land_count; ++i) {
		auto const& p = w.provinces[i];
		uint32_t const count = per + (i < extra ? 1 : 0);
		int32_t base_culture = 0;
		int32_t base_religion = 0;
		if(p.owner >= 0) {
			base_culture = w.nations[size_t(p.owner)].culture;
			base_religion = w.nations[size_t(p.owner)].religion;
		} else {
			// Unowned land takes its culture from its column, the groups lying side by side across
			// the grid. With 6 groups on a grid 30 wide, cell_x 12 gives 12 * 6 / 30 = 2.
			// Multiplying before dividing keeps the fraction from being lost.
			auto const& g = w.culture_groups[size_t(p.cell_x * int32_t(w.culture_groups.size()) / w.grid_w)];
			base_culture = g.cultures[0];
			// The first religion of the culture group's religion group is taken; if none matches,
			// religion 0 stays.
			for(size_t k = 0; k < w.religions.size(); ++k)
				if(w.religions[k].group == g.religion_group) {
					base_religion = int32_t(k);
					break;
				}
		}
		auto& list = by_nation[size_t(p.owner + 1)];
		auto const& group_cultures = w.culture_groups[size_t(w.cultures[size_t(base_culture)].group)].cultures;
		// No two entries of a province share type, culture and religion: the builder would merge them.
		std::set<std::tuple<size_t, int32_t, int32_t>> taken;
		for(uint32_t k = 0; k < count; ++k) {
			pop_entry e;
			e.province = p.number;
			bool minority = false;
			size_t type = 0;
			// Draws until the combination is new. The loop ends only if one is left, so a
			// province's count must not exceed 11 types times the group's cultures times the
			// religions. The first four entries have distinct types and always succeed at once,
			// which guarantees soldiers wherever the count is at least 4.
			for(uint32_t attempt = 0;; ++attempt) {
				// The first entries are the workers, the aristocrats and the soldiers; then any type.
				static constexpr uint8_t first[] = {7, 8, 0, 10};
				type = k < 4 && attempt == 0 ? first[k] : r.below(11);
				// A retry always counts as a minority, which widens the choice of culture; after
				// attempt 8 the religion is always drawn from the whole list too, so that a
				// crowded province still finds a free combination.
				minority = attempt > 0 || r.percent(15);
				e.culture = minority ? r.pick(group_cultures) : base_culture;
				e.religion = minority && (attempt > 8 || r.percent(50)) ? int32_t(r.below(uint32_t(w.religions.size()))) : base_religion;
				if(taken.emplace(type, e.culture, e.religion).second)
					break;
			}
			e.type = pop_types[type];
			e.size = e.type == "farmers" || e.type == "labourers" ? r.between(5000, 40000) : r.between(100, 6000);
			// Soldiers have already drawn a size above, and this one replaces it. The first draw
			// still moves the generator, so skipping it would change everything that follows.
			if(e.type == "soldiers")
				e.size = r.between(3000, 9000);
			if(r.percent(10))
				e.militancy = r.between(1, 6);
			if(minority && p.owner >= 0 && r.percent(10))
				e.rebels = int32_t(r.below(uint32_t(w.rebel_types.size())));
			// Provinces are visited one after another, so the entries of a province lie together
			// in the list. The text form below relies on this to open each province's block once.
			list.push_back(e);
		}
	}
	for(size_t n = 0; n < by_nation.size(); ++n) {
		auto const& list = by_nation[n];
		// Nations without land have no pops and so get no file.
		if(list.empty())
			continue;
		auto const name = n == 0 ? std::string("unclaimed") : w.nations[n - 1].tag;
		// One nation in eight writes the short CSV form.
		if(n % 8 == 3) {
			// This form has six fields and leaves out militancy. The last field is empty for a pop
			// without rebels.
			std::string csv;
			for(auto const& e : list)
				csv += std::to_string(e.province) + ";" + std::to_string(e.size) + ";" + w.cultures[size_t(e.culture)].name + ";" +
					w.religions[size_t(e.religion)].name + ";" + std::string(e.type) + ";" +
					(e.rebels >= 0 ? w.rebel_types[size_t(e.rebels)] : "") + "\r\n";
			out["history/pops/1836.1.1/" + name + ".csv"] = csv;
			continue;
		}
		std::string s = "# Pops of " + name + " on the start date.\n";
		for(size_t k = 0; k < list.size(); ++k) {
			auto const& e = list[k];
			// A change of province closes the block before it and opens a new one. The very first
			// has nothing to close, and the last is closed when the file is stored.
			if(k == 0 || list[k - 1].province != e.province)
				s += (k ? "}\n" : "") + std::to_string(e.province) + " = {\n";
			s += "\t" + std::string(e.type) + " = {\n\t\tculture = " + w.cultures[size_t(e.culture)].name + "\n\t\treligion = " +
				w.religions[size_t(e.religion)].name + "\n\t\tsize = " + std::to_string(e.size) + "\n";
			if(e.militancy)
				s += "\t\tmilitancy = " + std::to_string(e.militancy) + "\n";
			if(e.rebels >= 0)
				s += "\t\trebel_type = " + w.rebel_types[size_t(e.rebels)] + "\n";
			s += "\t}\n";
		}
		out["history/pops/1836.1.1/" + name + ".txt"] = s + "}\n";
	}
}

// Prestige follows standing: a civilised nation starts with prestige by its size, from about 10 to
// about 100 for the largest, plus `jitter`; the others with half the jitter.
int32_t start_prestige(world const& w, nation const& n, int32_t jitter) {
	// Starts at 1 so that the division below is sound even when no civilised nation holds land.
	size_t largest = 1;
	for(auto const& m : w.nations)
		if(m.civilized)
			largest = std::max(largest, m.provinces.size());
	if(!n.civilized)
		return jitter / 2;
	// If the largest civilised nation has 40 provinces, one with 10 gets 10 + 90 * 10 / 40 = 32
	// before the jitter, and the largest gets 100.
	return 10 + int32_t(90 * std::min(n.provinces.size(), largest) / largest) + jitter;
}

// A nation's history: its culture, government, technologies and issues.
void write_country_history(world const& w, rng& r, size_t i, file_set& out) {
	auto const& n = w.nations[i];
	std::string s;
	// Province numbers start at 1, so a capital of 0 means the nation has none.
	if(n.capital)
		s += "capital = " + std::to_string(n.capital) + "\n";
	s += "primary_culture = " + w.cultures[size_t(n.culture)].name + "\n";
	auto const& group = w.culture_groups[size_t(w.cultures[size_t(n.culture)].group)];
	if(group.cultures.size() > 1 && r.percent(40))
		s += "culture = " + w.cultures[size_t(r.pick(group.cultures))].name + "\n";
	s += "religion = " + w.religions[size_t(n.religion)].name + "\ngovernment = " + w.governments[size_t(n.government)] +
		"\nplurality = " + decimal(r.between(0, 300), 1) + "\nnationalvalue = " + r.pick(w.national_values) +
		"\nliteracy = " + decimal(n.civilized ? r.between(15, 80) : r.between(1, 10), 2) +
		"\nnon_state_culture_literacy = 0.1\ncivilized = " + (n.civilized ? "yes" : "no") + "\nprestige = " +
		std::to_string(start_prestige(w, n, r.between(0, 10))) + "\n";
	if(r.percent(50))
		s += "schools = traditional_academic\n";
	s += "ruling_party = " + n.parties[0] + "\nlast_election = " + std::to_string(r.between(1830, 1835)) + ".1.1\n\n";
	s += "upper_house = {\n";
	// The first ideology gets 70 and the next three 10 each, which makes 100 when there are at
	// least four.
	for(size_t k = 0; k < w.ideologies.size() && k < 4; ++k)
		s += "\t" + w.ideologies[k] + " = " + std::to_string(k == 0 ? 70 : 10) + "\n";
	s += "}\n\n# technologies\n";
	// The early technologies of two categories for the civilised, fewer for the others.
	size_t const techs = w.technologies.size();
	// The list is read in blocks of five, taking the first, third and fifth of each. The civilised
	// get three blocks, indexes 0, 2, 4, 5, 7, 9, 10, 12 and 14; the others get only 0, 2 and 4.
	for(size_t t = 0; t < techs; t += 5)
		if(t / 5 < (n.civilized ? 3u : 1u))
			for(size_t k = 0; k < 5 && t + k < techs; k += 2)
				s += w.technologies[t + k] + " = 1\n";
	s += "\n# issues\n";
	// The loop must bind by reference, because the first issue is recognised below by its address
	// and a copy would never match.
	for(auto const& is : w.issues) {
		if(is.group >= 3 && n.civilized)
			continue;
		// Only issues of group 0 draw an option; the others take their first. For the civilised
		// the draw on the first issue is made and then overridden, so it still moves the
		// generator.
		uint32_t option = is.group == 0 ? r.below(uint32_t(is.options.size())) : 0;
		// The civilised start with the first economic policy's first option, which lets the state build.
		if(n.civilized && &is == &w.issues.front())
			option = 0;
		s += is.name + " = " + is.options[option] + "\n";
	}
	if(r.percent(20) && n.parties.size() > 1)
		s += "\n1850.1.1 = {\n\truling_party = " + n.parties[1] + "\n}\n";
	out["history/countries/" + n.tag + " - " + n.name + ".txt"] = s;
}

// A nation's relations with its neighbours, its leaders, armies and navy.
void write_order_of_battle(world const& w, rng& r, size_t i, file_set& out) {
	auto const& n = w.nations[i];
	std::string oob = "# Forces of " + n.name + " and its standing with its neighbours.\n";
	std::vector<int32_t> neighbours;
	for(auto p : n.provinces)
		for(auto nb : w.provinces[p - 1].neighbours) {
			// Neighbour lists hold province numbers, hence the - 1. Unowned land, the nation
			// itself and nations already found are passed over.
			int32_t const o = w.provinces[nb - 1].owner;
			if(o >= 0 && o != int32_t(i) && std::find(neighbours.begin(), neighbours.end(), o) == neighbours.end())
				neighbours.push_back(o);
		}
	// Only the three lowest indexes are written, so sorting makes the choice independent of the
	// order in which the borders were walked.
	std::sort(neighbours.begin(), neighbours.end());
	for(size_t k = 0; k < neighbours.size() && k < 3; ++k) {
		oob += tag_of(w, neighbours[k]) + " = {\n\tvalue = " + std::to_string(r.between(-150, 150)) + "\n";
		if(r.percent(20))
			oob += "\tlevel = " + std::to_string(r.between(1, 4)) + "\n\tinfluence_value = " + std::to_string(r.between(0, 50)) + "\n";
		if(r.percent(10))
			oob += "\ttruce_until = 1837.6.1\n";
		oob += "}\n";
	}
	auto const& culture = w.cultures[size_t(n.culture)].name;
	// The text is indented for use inside an army or navy block; the leader below that belongs to
	// no force is written separately at the top level.
	auto leader = [&](std::string_view type, int32_t k) {
		return "\tleader = {\n\t\tname = \"" + culture + " " + n.name + " " + std::to_string(k) + "\"\n\t\tdate = 18" +
			std::to_string(r.between(10, 35)) + ".1.1\n\t\ttype = " + std::string(type) + "\n\t\tpersonality = " +
			r.pick(w.personalities) + "\n\t\tbackground = " + r.pick(w.backgrounds) + "\n\t}\n";
	};
	if(r.percent(50))
		oob += "\nleader = {\n\tname = \"" + n.name + " the Elder\"\n\tdate = 1820.1.1\n\ttype = land\n\tpersonality = " +
			r.pick(w.personalities) + "\n\tbackground = " + r.pick(w.backgrounds) + "\n\tprestige = 0.1\n}\n";
	int32_t const armies = n.provinces.size() > 10 ? 2 : 1;
	for(int32_t a = 0; a < armies; ++a) {
		// The second army, for nations with more than ten provinces, stands in the middle of the
		// province list: with 14 provinces, at index 7.
		uint32_t const home = a == 0 ? n.capital : n.provinces[n.provinces.size() / 2];
		oob += "\narmy = {\n\tname = \"" + std::to_string(a + 1) + ". Army of " + n.name + "\"\n\tlocation = " +
			std::to_string(home) + "\n";
		int32_t const regiments = r.between(1, n.civilized ? 3 : 2);
		// Infantry is listed twice so that it comes up twice as often as artillery or cavalry.
		static constexpr std::string_view types[] = {"infantry", "infantry", "artillery", "cavalry"};
		for(int32_t g = 0; g < regiments; ++g)
			oob += "\tregiment = {\n\t\tname = \"" + std::to_string(g + 1) + ". " + n.name + " Regiment\"\n\t\ttype = " +
				std::string(n.civilized ? types[r.below(4)] : std::string_view("irregular")) + "\n\t\thome = " +
				std::to_string(home) + "\n\t}\n";
		if(r.percent(60))
			oob += leader("land", a + 1);
		oob += "}\n";
	}
	// The capital must not be 0 here, or the index would wrap around; the caller writes forces
	// only for nations that have one.
	if(w.provinces[n.capital - 1].coastal && n.civilized) {
		oob += "\nnavy = {\n\tname = \"" + n.name + " Squadron\"\n\tlocation = " + std::to_string(n.capital) + "\n";
		int32_t const ships = r.between(1, 3);
		for(int32_t k = 0; k < ships; ++k)
			oob += "\tship = {\n\t\tname = \"" + n.name + " " + std::to_string(k + 1) + "\"\n\t\ttype = " +
				(k == 0 ? "frigate" : r.percent(50) ? "ship_of_the_line" : "transport") + "\n\t}\n";
		if(r.percent(50))
			oob += leader("sea", 9);
		oob += "}\n";
	}
	out["history/units/" + n.tag + "_oob.txt"] = oob;
}

// Alliances and vassals between neighbours; a few wars.
void write_diplomacy_and_wars(world const& w, rng& r, std::vector<int32_t> const& landed, file_set& out) {
	std::string alliances = "# Alliances.\n";
	std::string vassals = "# Dependencies.\n";
	std::vector<int32_t> overlord(w.nations.size(), -1);
	// Pairs are taken by position in the list, 0 with 1, 2 with 3, without looking at borders;
	// with an odd number the last nation is left out. Each nation is in at most one pair, so none
	// is both an ally and a vassal.
	for(size_t k = 0; k + 1 < landed.size(); k += 2) {
		int32_t const a = landed[k];
		int32_t const b = landed[k + 1];
		if(r.percent(25))
			alliances += "alliance = {\n\tfirst = " + tag_of(w, a) + "\n\tsecond = " + tag_of(w, b) +
				"\n\tstart_date = 1830.1.1\n\tend_date = 1900.1.1\n}\n";
		else if(r.percent(15) && w.nations[size_t(a)].provinces.size() > w.nations[size_t(b)].provinces.size() &&
			overlord[size_t(a)] < 0 && !w.nations[size_t(b)].kept_free) {
			// The overlord is the first of the pair and must hold strictly more provinces. This is
			// tried only when the alliance draw failed, and never on a nation marked kept_free.
			vassals += "vassal = {\n\tfirst = " + tag_of(w, a) + "\n\tsecond = " + tag_of(w, b) +
				"\n\tstart_date = 1820.1.1\n\tend_date = 1900.1.1\n}\n";
			overlord[size_t(b)] = a;
		}
	}
	out["history/diplomacy/Alliances.txt"] = alliances;
	out["history/diplomacy/Puppets.txt"] = vassals;

	// One war for each 40 nations with land, but at least one: 100 nations give 2. The list must
	// not be empty, as its size divides below.
	uint32_t const wars = std::max<uint32_t>(1, uint32_t(landed.size() / 40));
	for(uint32_t k = 0; k < wars; ++k) {
		// Steps of seven spread the attackers over the list: positions 1, 8, 15 and so on,
		// wrapping at the end.
		int32_t const attacker = landed[(k * 7 + 1) % landed.size()];
		auto const& a = w.nations[size_t(attacker)];
		// The defender holds land next to the attacker; the goal is the state of that province.
		int32_t defender = -1;
		uint32_t target = 0;
		for(auto p : a.provinces)
			for(auto nb : w.provinces[p - 1].neighbours) {
				int32_t const o = w.provinces[nb - 1].owner;
				// The first foreign neighbour found settles both defender and target; the test on
				// defender keeps later ones from replacing them.
				if(defender < 0 && o >= 0 && o != attacker) {
					defender = o;
					target = nb;
				}
			}
		// An attacker with no foreign land beside it starts no war, and its number is left unused
		// among the files.
		if(defender < 0)
			continue;
		out["history/wars/War_" + std::to_string(k + 1) + ".txt"] = "# " + a.name + " against " +
			w.nations[size_t(defender)].name + ".\nname = \"" + a.name + " War\"\n1835." + std::to_string(1 + k % 12) +
			".1 = {\n\tadd_attacker = " + a.tag + "\n\tadd_defender = " + tag_of(w, defender) + "\n\twar_goal = {\n\t\tactor = " +
			a.tag + "\n\t\treceiver = " + tag_of(w, defender) + "\n\t\tcasus_belli = " + w.cb_types[2] +
			"\n\t\tstate_province_id = " + std::to_string(target) + "\n\t}\n}\n";
	}
}

} // namespace

// Writes all the history. The steps share one generator, so their order is part of the result:
// moving or adding a draw in one changes all the later ones. The holders of the cores must be
// chosen before the province files, which write them.
void write_history_files(world const& w, rng& r, file_set& out) {
	auto const landless = landless_nations(w);
	// Each landless nation has its cores in the land of one holder (a nation it may be released from).
	std::vector<int32_t> core_holder(w.nations.size(), -1);
	std::vector<int32_t> landed;
	for(size_t i = 0; i < w.nations.size(); ++i)
		if(!w.nations[i].provinces.empty())
			landed.push_back(int32_t(i));
	// There must be at least one nation with land to pick from. Nations with land keep -1 here and
	// are never looked up.
	for(auto n : landless)
		core_holder[size_t(n)] = r.pick(landed);
	write_province_history(w, r, landless, core_holder, out);
	write_pop_history(w, r, out);
	for(size_t i = 0; i < w.nations.size(); ++i) {
		write_country_history(w, r, i, out);
		// A nation without a capital still gets its country file, but no forces, as these need a
		// home province.
		if(w.nations[i].capital)
			write_order_of_battle(w, r, i, out);
	}
	write_diplomacy_and_wars(w, r, landed, out);
}

} // namespace worldgen
