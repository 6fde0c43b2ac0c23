// The effect code names against the keyword rows that write the codes: a name starts with a
// keyword that writes its code, a code that serves every kind is named by its keyword alone, and
// the codes a form picks by slot kind name that kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "script/effect/codes.hpp"
#include "script/effect/keyword_rows.hpp"

namespace effect_code_names_test {

namespace {

namespace kw = effect::keywords;
using sc = trigger::slot_contents;

// The keyword of a row: its key up to the first space ("add_core in a province" is add_core).
std::string_view keyword_of(std::string_view key) {
	return key.substr(0, key.find(' '));
}
// The handler's keyword its scope literal names ("set_variable" for set_variable_to_zero).
std::string_view literal_keyword(kw::row const& r) {
	return r.scope_literal.substr(0, r.scope_literal.find(' '));
}

std::string_view kind_word(sc k) {
	switch(k) {
	case sc::province:
		return "province";
	case sc::state:
		return "state";
	case sc::pop:
		return "pop";
	case sc::nation:
		return "nation";
	case sc::rebel:
		return "reb";
	default:
		return "";
	}
}

bool has_prefix(std::string_view name, std::string_view keyword) {
	return name == keyword || (name.starts_with(keyword) && name.size() > keyword.size() && name[keyword.size()] == '_');
}
bool has_word(std::string_view suffix, std::string_view word) {
	std::string const padded = "_" + std::string(suffix) + "_";
	return padded.find("_" + std::string(word) + "_") != std::string::npos;
}

constexpr sc kinds[] = {sc::empty, sc::province, sc::state, sc::pop, sc::nation, sc::rebel};

// The codes named before their keyword served a second kind: they keep the keyword and value form
// without the kind, and the later codes of the other kinds carry theirs.
constexpr effect::code first_of_keyword[] = {effect::change_controller_tag, effect::release_vassal_tag};

TEST(EffectCodeNames, EveryNumberHasOneName) {
	std::set<std::string_view> seen;
	for(uint16_t c = 0; c < effect::code_count; ++c) {
		EXPECT_FALSE(effect::code_name(c).empty()) << c;
		EXPECT_TRUE(seen.insert(effect::code_name(c)).second) << effect::code_name(c);
	}
	EXPECT_EQ(effect::code_name(effect::code_count), "");
	EXPECT_EQ(effect::code_name(0x0FFF), "");
	EXPECT_EQ(effect::code_name(effect::treasury_nation), "treasury_nation");
	EXPECT_EQ(int(effect::treasury_nation), 40);
}

TEST(EffectCodeNames, RowsNameTheirCodesByKeyword) {
	// Every keyword that writes each code, through any row.
	std::vector<std::set<std::string_view>> writers(effect::code_count);
	for(auto const& r : kw::keyword_rows)
		for(size_t f = 0; f < r.form_count; ++f)
			for(auto c : r.forms[f].codes.all())
				if(c >= 0) {
					writers[size_t(c)].insert(keyword_of(r.key));
					writers[size_t(c)].insert(literal_keyword(r));
				}

	int checked = 0;
	for(auto const& r : kw::keyword_rows) {
		std::set<int16_t> row_codes;
		for(size_t f = 0; f < r.form_count; ++f)
			for(auto c : r.forms[f].codes.all())
				if(c >= 0)
					row_codes.insert(c);

		for(size_t f = 0; f < r.form_count; ++f) {
			auto const& form = r.forms[f];
			auto const all = form.codes.all();
			std::set<int16_t> const distinct(all.begin(), all.end());
			bool const every = distinct.size() == 1 && *distinct.begin() >= 0;
			for(auto k : kinds) {
				int16_t const c = form.codes.of(k);
				if(c < 0)
					continue;
				ASSERT_LT(c, int16_t(effect::plain_code_count)) << r.key;
				std::string_view const name = effect::code_name(uint16_t(c));
				++checked;

				// The keyword the name starts with: this row's, or another writer's.
				std::string_view keyword;
				for(auto w : writers[size_t(c)])
					if(has_prefix(name, w) && w.size() > keyword.size())
						keyword = w;
				EXPECT_FALSE(keyword.empty()) << name << " (" << c << ") of row " << r.key << " starts with no keyword that writes it";
				if(keyword.empty())
					continue;

				// One code for every kind, the row's only code: the keyword alone.
				if(every && row_codes.size() == 1) {
					EXPECT_EQ(name, keyword_of(r.key)) << "row " << r.key;
				}
				// A row with several codes: each name says which one it is.
				if(row_codes.size() > 1 && keyword == keyword_of(r.key)) {
					EXPECT_NE(name, keyword) << "row " << r.key << " writes several codes, one named by the keyword alone";
				}

				// Codes picked by the kind of a slot name that kind.
				bool const by_kind = distinct.size() > (distinct.contains(-1) ? 2u : 1u);
				bool const base = std::find(std::begin(first_of_keyword), std::end(first_of_keyword), c) != std::end(first_of_keyword);
				if(by_kind && !base) {
					EXPECT_TRUE(has_word(name.substr(keyword.size()), kind_word(k)))
						<< name << " (" << c << ") of row " << r.key << " is picked by a " << kind_word(k) << " but does not say so";
				}
			}
		}
	}
	EXPECT_GT(checked, 200);
}

} // namespace

} // namespace effect_code_names_test
