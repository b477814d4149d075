// ExpressionCompiler: one instruction or condition of a state graph, from its source text to the graph's bytecode.
//
// The language: numbers (12, 0.5, 1e3), texts in double quotes (with \" and \\), calls with positional and
// keyword arguments (PlayAnim("ollie", loop=1)), method calls on a value (GetControl().IsJustPressA()),
// parentheses, the unary operators ! - +, and the binary operators * / % + - < > <= >= == != & ^ | && ||,
// bound in that order from tightest to loosest (C's order). A '#' outside a text starts a comment.
//
// The stack machine takes the top of the stack as an operator's first operand and a call's first argument,
// so operands and arguments are emitted right to left: the right-hand side of an operator and the last
// argument of a call are evaluated first.
#ifndef GRAPHC_EXPRESSION_COMPILER_H
#define GRAPHC_EXPRESSION_COMPILER_H

#include "fixtures/GraphWriter.h"
#include "graphc/Diagnostic.h"

#include <set>
#include <string>
#include <vector>

namespace graphc
{

class ExpressionCompiler
{
public:
	//! Where each byte of the text came from in the file, so errors name the place the author sees;
	//! empty: the text starts at line 1, column 1 and runs on its own lines.
	using PositionMap = std::vector<SourcePosition>;

	//! Compiles `text` into `code` (source text included). False with `error` filled for a bad
	//! expression; an empty text is refused as well, the caller decides what an empty label means.
	static bool compile(const std::string& text, const PositionMap& positions, fixtures::GraphWriter::Code& code,
	                    Diagnostic& error, std::set<std::string>* calledNames = nullptr);
	//! True when the text holds nothing but blanks and comments.
	static bool isBlank(const std::string& text);
};

} // namespace graphc

#endif
