// ExpressionCompiler: tokens, a precedence-climbing parser to a small tree, and the tree emitted right to left.
#include "graphc/ExpressionCompiler.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>

namespace graphc
{

namespace
{
using Code = fixtures::GraphWriter::Code;
using Op = fixtures::GraphWriter::Op;

//! The most arguments a call can hand over (positional and keyword each).
constexpr int MAX_ARGUMENTS = 16;
//! The interpreter's operand stack holds this many values; no expression may need more.
constexpr int STACK_PLACES = 64;
//! Parentheses, calls and unary operators nest no deeper than this (the parser recurses on them).
constexpr int MAX_NESTING = 100;

enum class TokenKind
{
	End,
	Number,
	Text,
	Name,
	Punct
};

struct Lexeme
{
	TokenKind kind = TokenKind::End;
	std::string text; // the name, the punctuation, or the text literal's value
	float number = 0.0f;
	size_t offset = 0;
};

struct Node
{
	enum Kind
	{
		NUMBER,
		TEXT,
		CALL,
		UNARY,
		BINARY
	} kind;
	float number = 0.0f;
	std::string text;                       // text literal or function name
	int op = 0;                             // operator code of UNARY and BINARY
	std::unique_ptr<Node> target;           // CALL on a value: the value
	std::vector<std::unique_ptr<Node>> operands; // UNARY: 1, BINARY: left then right, CALL: arguments
	std::vector<std::string> keywords;      // CALL: keyword of each argument, empty for a positional one

	explicit Node(Kind k) : kind(k) {}
};

//! Binary operators by level, loosest first; each level is left-associative.
struct BinaryOperator
{
	const char* spelling;
	int code;
};
const std::vector<std::vector<BinaryOperator>> LEVELS = {
	{{"||", Op::OR}},
	{{"&&", Op::AND}},
	{{"|", Op::BIT_OR}},
	{{"^", Op::BIT_XOR}},
	{{"&", Op::BIT_AND}},
	{{"==", Op::EQ}, {"!=", Op::NE}},
	{{"<=", Op::LE}, {">=", Op::GE}, {"<", Op::LT}, {">", Op::GT}},
	{{"+", Op::ADD}, {"-", Op::SUB}},
	{{"*", Op::MUL}, {"/", Op::DIV}, {"%", Op::MOD}},
};
const char* const PUNCTUATION[] = {"||", "&&", "==", "!=", "<=", ">=", "|", "^", "&", "<", ">", "+", "-",
                                   "*", "/", "%", "!", "(", ")", ",", ".", "="};

class Parser
{
public:
	Parser(const std::string& text, const ExpressionCompiler::PositionMap& positions, Diagnostic& error)
		: m_text(text), m_positions(positions), m_error(error)
	{
	}

	std::unique_ptr<Node> parseWhole()
	{
		if (!advance())
			return nullptr;
		if (m_current.kind == TokenKind::End)
			return fail(m_current.offset, "empty expression");
		std::unique_ptr<Node> node = expression(0);
		if (node && m_current.kind != TokenKind::End)
			return fail(m_current.offset, "unexpected '" + spelling() + "' after the expression");
		return node;
	}

	std::set<std::string> calledNames;

private:
	std::unique_ptr<Node> fail(size_t offset, const std::string& message)
	{
		if (m_failed)
			return nullptr;
		m_failed = true;
		m_error.at = positionOf(offset);
		m_error.message = message;
		return nullptr;
	}

	SourcePosition positionOf(size_t offset) const
	{
		if (offset < m_positions.size())
			return m_positions[offset];
		if (!m_positions.empty())
		{
			SourcePosition last = m_positions.back();
			last.column += static_cast<int>(offset - m_positions.size()) + 1;
			return last;
		}
		SourcePosition at;
		for (size_t i = 0; i < offset && i < m_text.size(); ++i)
		{
			if (m_text[i] == '\n')
			{
				++at.line;
				at.column = 1;
			}
			else
			{
				++at.column;
			}
		}
		return at;
	}

	void skipBlanksAndComments()
	{
		while (m_pos < m_text.size())
		{
			const char c = m_text[m_pos];
			if (c == '#')
			{
				while (m_pos < m_text.size() && m_text[m_pos] != '\n')
					++m_pos;
			}
			else if (std::isspace(static_cast<unsigned char>(c)))
			{
				++m_pos;
			}
			else
			{
				break;
			}
		}
	}

	bool advance()
	{
		skipBlanksAndComments();
		m_current = Lexeme();
		m_current.offset = m_pos;
		if (m_pos >= m_text.size())
			return true;
		const char c = m_text[m_pos];
		if (std::isdigit(static_cast<unsigned char>(c)) ||
		    (c == '.' && m_pos + 1 < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[m_pos + 1]))))
			return number();
		if (std::isalpha(static_cast<unsigned char>(c)) || c == '_')
		{
			const size_t start = m_pos;
			while (m_pos < m_text.size() && (std::isalnum(static_cast<unsigned char>(m_text[m_pos])) || m_text[m_pos] == '_'))
				++m_pos;
			m_current.kind = TokenKind::Name;
			m_current.text = m_text.substr(start, m_pos - start);
			return true;
		}
		if (c == '"')
			return textLiteral();
		for (const char* p : PUNCTUATION)
		{
			const size_t n = std::char_traits<char>::length(p);
			if (m_text.compare(m_pos, n, p) == 0)
			{
				m_current.kind = TokenKind::Punct;
				m_current.text = p;
				m_pos += n;
				return true;
			}
		}
		fail(m_pos, std::string("unexpected character '") + c + "'");
		return false;
	}

	bool number()
	{
		const char* begin = m_text.c_str() + m_pos;
		char* end = nullptr;
		const double value = std::strtod(begin, &end);
		// A number runs into no name: "3abc" is a mistake, not 3 followed by abc.
		if (end && (std::isalpha(static_cast<unsigned char>(*end)) || *end == '_'))
		{
			fail(m_pos, "bad number");
			return false;
		}
		if (value > 3.4028235e38)
		{
			fail(m_pos, "number too large");
			return false;
		}
		m_current.kind = TokenKind::Number;
		m_current.number = static_cast<float>(value);
		m_pos += static_cast<size_t>(end - begin);
		return true;
	}

	bool textLiteral()
	{
		const size_t start = m_pos++;
		std::string value;
		while (m_pos < m_text.size() && m_text[m_pos] != '"')
		{
			char c = m_text[m_pos++];
			if (c == '\\' && m_pos < m_text.size())
			{
				const char escaped = m_text[m_pos++];
				if (escaped == 'n')
					c = '\n';
				else if (escaped == '"' || escaped == '\\')
					c = escaped;
				else
				{
					fail(m_pos - 2, std::string("unknown escape '\\") + escaped + "'");
					return false;
				}
			}
			else if (c == '\n')
			{
				break;
			}
			value += c;
		}
		if (m_pos >= m_text.size() || m_text[m_pos] != '"')
		{
			fail(start, "text without its closing quote");
			return false;
		}
		++m_pos;
		m_current.kind = TokenKind::Text;
		m_current.text = value;
		return true;
	}

	//! The current lexeme as written.
	std::string spelling() const { return m_text.substr(m_current.offset, m_pos - m_current.offset); }

	bool isPunct(const char* p) const { return m_current.kind == TokenKind::Punct && m_current.text == p; }

	std::unique_ptr<Node> expression(size_t level)
	{
		if (level == 0)
		{
			Nesting nested(*this);
			if (!nested.ok())
				return nullptr;
			return binary(0);
		}
		return binary(level);
	}

	//! Counts the parser's recursion through nested parentheses, arguments and unary operators.
	class Nesting
	{
	public:
		explicit Nesting(Parser& p) : m_p(p)
		{
			if (++m_p.m_nesting > MAX_NESTING)
				m_p.fail(m_p.m_current.offset, "expression nested too deeply");
		}
		~Nesting() { --m_p.m_nesting; }
		bool ok() const { return m_p.m_nesting <= MAX_NESTING; }

	private:
		Parser& m_p;
	};

	std::unique_ptr<Node> binary(size_t level)
	{
		if (level == LEVELS.size())
			return unary();
		std::unique_ptr<Node> left = binary(level + 1);
		while (left)
		{
			const BinaryOperator* found = nullptr;
			for (const BinaryOperator& op : LEVELS[level])
				if (isPunct(op.spelling))
					found = &op;
			if (!found)
				break;
			if (!advance())
				return nullptr;
			std::unique_ptr<Node> right = binary(level + 1);
			if (!right)
				return nullptr;
			auto node = std::make_unique<Node>(Node::BINARY);
			node->op = found->code;
			node->operands.push_back(std::move(left));
			node->operands.push_back(std::move(right));
			left = std::move(node);
		}
		return left;
	}

	std::unique_ptr<Node> unary()
	{
		int code = -1;
		if (isPunct("!"))
			code = Op::NOT;
		else if (isPunct("-"))
			code = Op::NEGATE;
		else if (isPunct("+"))
			code = Op::PLUS;
		if (code < 0)
			return postfix();
		Nesting nested(*this);
		if (!nested.ok() || !advance())
			return nullptr;
		std::unique_ptr<Node> operand = unary();
		if (!operand)
			return nullptr;
		auto node = std::make_unique<Node>(Node::UNARY);
		node->op = code;
		node->operands.push_back(std::move(operand));
		return node;
	}

	std::unique_ptr<Node> postfix()
	{
		std::unique_ptr<Node> value = primary();
		while (value && isPunct("."))
		{
			if (!advance())
				return nullptr;
			if (m_current.kind != TokenKind::Name)
				return fail(m_current.offset, "expected a function name after '.'");
			const Lexeme name = m_current;
			if (!advance())
				return nullptr;
			std::unique_ptr<Node> call = callArguments(name);
			if (!call)
				return nullptr;
			call->target = std::move(value);
			value = std::move(call);
		}
		return value;
	}

	std::unique_ptr<Node> primary()
	{
		const Lexeme at = m_current;
		switch (at.kind)
		{
		case TokenKind::Number:
		{
			auto node = std::make_unique<Node>(Node::NUMBER);
			node->number = at.number;
			return advance() ? std::move(node) : nullptr;
		}
		case TokenKind::Text:
		{
			auto node = std::make_unique<Node>(Node::TEXT);
			node->text = at.text;
			return advance() ? std::move(node) : nullptr;
		}
		case TokenKind::Name:
			if (!advance())
				return nullptr;
			return callArguments(at);
		case TokenKind::Punct:
			if (at.text == "(")
			{
				if (!advance())
					return nullptr;
				std::unique_ptr<Node> inner = expression(0);
				if (!inner)
					return nullptr;
				if (!isPunct(")"))
					return fail(m_current.offset, "expected ')'");
				return advance() ? std::move(inner) : nullptr;
			}
			return fail(at.offset, "expected a value before '" + spelling() + "'");
		case TokenKind::End:
			break;
		}
		return fail(at.offset, "expression ends too early");
	}

	//! The argument list after a function name; the name has been read.
	std::unique_ptr<Node> callArguments(const Lexeme& name)
	{
		if (!isPunct("("))
			return fail(name.offset, "'" + name.text + "' is not a call: expected '(' after it");
		if (name.text[0] == '_')
			return fail(name.offset, "a function name cannot begin with '_'");
		auto call = std::make_unique<Node>(Node::CALL);
		call->text = name.text;
		calledNames.insert(name.text);
		if (!advance())
			return nullptr;
		int positional = 0, keyword = 0;
		while (!isPunct(")"))
		{
			if (!call->operands.empty())
			{
				if (!isPunct(","))
					return fail(m_current.offset, "expected ',' or ')' in the arguments of " + name.text);
				if (!advance())
					return nullptr;
			}
			std::string key;
			const size_t argumentAt = m_current.offset;
			if (m_current.kind == TokenKind::Name && nextIsKeywordEquals())
			{
				key = m_current.text;
				if (!advance() || !advance()) // the name and '='
					return nullptr;
			}
			else if (keyword > 0)
			{
				return fail(argumentAt, "a positional argument after a keyword argument");
			}
			std::unique_ptr<Node> value = expression(0);
			if (!value)
				return nullptr;
			if (++(key.empty() ? positional : keyword) > MAX_ARGUMENTS)
				return fail(argumentAt, "more than 16 arguments of one kind");
			call->keywords.push_back(key);
			call->operands.push_back(std::move(value));
		}
		return advance() ? std::move(call) : nullptr;
	}

	//! True when the name just read is followed by a single '=' (a keyword), not by "==".
	bool nextIsKeywordEquals() const
	{
		size_t p = m_pos;
		while (p < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[p])))
			++p;
		return p < m_text.size() && m_text[p] == '=' && (p + 1 >= m_text.size() || m_text[p + 1] != '=');
	}

	const std::string& m_text;
	const ExpressionCompiler::PositionMap& m_positions;
	Diagnostic& m_error;
	size_t m_pos = 0;
	Lexeme m_current;
	bool m_failed = false;
	int m_nesting = 0;
};

//! The most stack places the node's code takes while it runs, counting its own value (a call is taken to
//! leave one value, the most a script function pushes for its caller).
int stackPlaces(const Node& node)
{
	switch (node.kind)
	{
	case Node::NUMBER:
	case Node::TEXT:
		return 1;
	case Node::UNARY:
		return stackPlaces(*node.operands[0]);
	case Node::BINARY:
		return std::max(stackPlaces(*node.operands[1]), 1 + stackPlaces(*node.operands[0]));
	case Node::CALL:
		break;
	}
	// Arguments are pushed last to first, each on top of those before it; a keyword adds its name.
	int below = 0, most = 1;
	for (size_t i = node.operands.size(); i-- > 0;)
	{
		most = std::max(most, below + stackPlaces(*node.operands[i]));
		below += node.keywords[i].empty() ? 1 : 2;
		most = std::max(most, below);
	}
	if (node.target)
		most = std::max(most, below + stackPlaces(*node.target));
	return most;
}

//! Emits a node so that its value ends on top of the stack: an operator's right operand first, then its
//! left one (the machine's first operand is the top); a call's arguments last to first, a keyword
//! argument as its value and then its name, and a method call's target last of all.
void emit(const Node& node, Code& code)
{
	switch (node.kind)
	{
	case Node::NUMBER:
		code.number(node.number);
		break;
	case Node::TEXT:
		code.text(node.text);
		break;
	case Node::UNARY:
		emit(*node.operands[0], code);
		code.op(node.op);
		break;
	case Node::BINARY:
		emit(*node.operands[1], code);
		emit(*node.operands[0], code);
		code.op(node.op);
		break;
	case Node::CALL:
	{
		for (size_t i = node.operands.size(); i-- > 0;)
		{
			emit(*node.operands[i], code);
			if (!node.keywords[i].empty())
				code.param(node.keywords[i]);
		}
		int count = static_cast<int>(node.operands.size());
		if (node.target)
		{
			emit(*node.target, code);
			code.call("_" + node.text, count + 1);
		}
		else
		{
			code.call(node.text, count);
		}
		break;
	}
	}
}
} // namespace

bool ExpressionCompiler::compile(const std::string& text, const PositionMap& positions, fixtures::GraphWriter::Code& code,
                                 Diagnostic& error, std::set<std::string>* calledNames)
{
	Parser parser(text, positions, error);
	std::unique_ptr<Node> tree = parser.parseWhole();
	if (!tree)
		return false;
	if (stackPlaces(*tree) > STACK_PLACES)
	{
		error.at = positions.empty() ? SourcePosition() : positions.front();
		error.message = "the expression needs more than 64 values on the stack at once";
		return false;
	}
	code = Code();
	emit(*tree, code);
	code.source(text);
	if (calledNames)
		calledNames->insert(parser.calledNames.begin(), parser.calledNames.end());
	return true;
}

bool ExpressionCompiler::isBlank(const std::string& text)
{
	bool inComment = false;
	for (char c : text)
	{
		if (c == '\n')
			inComment = false;
		else if (c == '#')
			inComment = true;
		else if (!inComment && !std::isspace(static_cast<unsigned char>(c)))
			return false;
	}
	return true;
}

} // namespace graphc
