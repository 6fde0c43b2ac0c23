// Kept blocks: one queue per pass, targets named later, drained pass by pass in keeping order.
#include "parsing/text/deferred_block.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace text_deferred_block_test {

namespace {

enum class pass : uint8_t { first, second, third, count };
using queues = parsers::deferred_queues<pass, int32_t>;

// Takes the "{" of the group at the front of gen and keeps the group for the pass.
int32_t keep_next(queues& q, pass p, parsers::error_handler const& err, parsers::token_generator& gen) {
	EXPECT_EQ(gen.get().type, parsers::token_type::open_brace);
	return q.keep(p, err, gen);
}

TEST(deferred_block, queues_drain_pass_by_pass_in_keeping_order) {
	std::string const text = "{ t1 } { s1 { x } } { f1 } { t2 } { s2 } after";
	parsers::token_generator gen(text);
	parsers::error_handler err("a.gui");
	queues q;
	// Kept in an order that mixes the passes.
	EXPECT_EQ(keep_next(q, pass::third, err, gen), 0);
	EXPECT_EQ(keep_next(q, pass::second, err, gen), 0);
	err.file_name = "b.gui";
	EXPECT_EQ(keep_next(q, pass::first, err, gen), 0);
	EXPECT_EQ(keep_next(q, pass::third, err, gen), 1);
	int32_t const s2 = keep_next(q, pass::second, err, gen);
	EXPECT_EQ(s2, 1);
	EXPECT_EQ(gen.get().content, "after"); // every kept group was skipped in the file's own lexer

	q.set_target(pass::second, s2, 22);
	q.set_target(pass::third, 0, 31);
	q.set_target(pass::first, -1, 99); // nothing kept: ignored
	EXPECT_EQ(q.queue(pass::first)[0].target, 0);
	EXPECT_EQ(q.queue(pass::first)[0].file_name, "b.gui");
	EXPECT_EQ(q.queue(pass::third)[0].file_name, "a.gui");

	std::vector<std::string> order;
	q.drain([&](queues::block_type& b) {
		auto first_word = b.tokens.get().content;
		order.push_back(std::string(first_word) + " " + std::to_string(int(b.kind)) + " " + std::to_string(b.target));
	});
	EXPECT_EQ(order, (std::vector<std::string>{"f1 0 0", "s1 1 0", "s2 1 22", "t1 2 31", "t2 2 0"}));
	for(auto p : {pass::first, pass::second, pass::third})
		EXPECT_TRUE(q.queue(p).empty());
}

TEST(deferred_block, a_target_outside_its_queue_stops_the_program) {
	queues q;
	EXPECT_DEATH(q.set_target(pass::first, 0, 1), "Assertion failed: .*a deferred block position outside its queue");
}

} // namespace

} // namespace text_deferred_block_test
