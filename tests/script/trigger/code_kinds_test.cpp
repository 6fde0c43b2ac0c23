// The main kind declared with every condition code against the keyword and scope rows that write it.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "script/trigger/code_names.hpp"
#include "script/trigger/keyword_rows.hpp"
#include "script/trigger/scopes.hpp"

namespace trigger_code_kinds_test {

namespace {

using trigger::code_kind;
using trigger::slot_contents;
namespace kw = trigger::keywords;

code_kind as_code_kind(slot_contents k) {
	return k == slot_contents::empty ? code_kind::any : code_kind(int32_t(k));
}
constexpr slot_contents all_kinds[] = {slot_contents::empty, slot_contents::province, slot_contents::state,
	slot_contents::pop, slot_contents::nation, slot_contents::rebel};

// Every (code, main kind) a row can write: the forms' codes under each main kind the form and the
// row accept, whichever slot picks the code.
std::set<std::pair<uint16_t, slot_contents>> written_by_rows() {
	std::set<std::pair<uint16_t, slot_contents>> r;
	for(auto const& row : kw::keyword_rows) {
		for(size_t i = 0; i < row.form_count; ++i) {
			auto const& f = row.forms[i];
			for(auto main : all_kinds) {
				if(!keyword_forms::has_kind(f.main_kinds, main) || !keyword_forms::has_kind(row.main_first, main))
					continue;
				if(f.by == kw::pick::main_slot) {
					if(f.codes.of(main) >= 0)
						r.insert({uint16_t(f.codes.of(main) & trigger::code_mask), main});
				} else {
					for(int16_t c : f.codes.all())
						if(c >= 0)
							r.insert({uint16_t(c & trigger::code_mask), main});
				}
			}
		}
	}
	return r;
}

TEST(CodeKinds, KeywordRowsWriteEachLeafCodeOnlyUnderItsMainKind) {
	std::set<std::string> mismatches;
	for(auto const& [code, main] : written_by_rows()) {
		ASSERT_LT(code, trigger::first_scope_code) << trigger::code_label(code);
		if(!trigger::main_kind_fits(code, as_code_kind(main)))
			mismatches.insert(std::string(trigger::code_name(code)) + " under " + std::string(trigger::slot_contents_name(main)));
	}
	EXPECT_TRUE(mismatches.empty()) << ::testing::PrintToString(mismatches);
}

TEST(CodeKinds, ScopeRowsAgreeWithTheDeclaredMainAndMemberKinds) {
	namespace sc = trigger::scopes;
	int checked = 0;
	for(auto const& row : sc::scope_rows) {
		for(auto main : all_kinds) {
			int16_t const word = row.codes.of(main);
			if(word < 0)
				continue;
			uint16_t const code = uint16_t(word & trigger::code_mask);
			if(code < trigger::first_scope_code || code > trigger::last_scope_code)
				continue; // not: the compiler's placeholder (or is the generic scope, checked below)
			SCOPED_TRACE(std::string(row.key) + " under " + std::string(trigger::slot_contents_name(main)));
			if(row.how == sc::special::by_this_slot || row.how == sc::special::by_from_slot) {
				// The code is picked by the other slot's kind (here `main` runs over it), which the members see.
				EXPECT_EQ(trigger::main_kinds[code], code_kind::any);
				EXPECT_EQ(trigger::members_main_kind(code, code_kind::any), as_code_kind(main));
			} else {
				EXPECT_TRUE(trigger::main_kind_fits(code, as_code_kind(main)));
				code_kind const members = row.members.of(main) >= 0 ? as_code_kind(slot_contents(row.members.of(main)))
					: as_code_kind(main);
				EXPECT_EQ(trigger::members_main_kind(code, as_code_kind(main)), members);
			}
			++checked;
		}
	}
	EXPECT_GT(checked, 60);
}

// `same` names a scope's members, never what a leaf reads.
TEST(CodeKinds, NoLeafCodeDeclaresTheMembersOnlyKind) {
	for(uint16_t c = 0; c < trigger::first_scope_code; ++c)
		EXPECT_NE(trigger::main_kinds[c], code_kind::same) << trigger::code_label(c);
}

} // namespace

} // namespace trigger_code_kinds_test
