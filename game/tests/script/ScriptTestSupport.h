// Test support for the script automaton: a data folder of compiled graphs behind a resource map, and code built into writable bytes.
#ifndef GAME_TESTS_SCRIPT_SCRIPT_TEST_SUPPORT_H
#define GAME_TESTS_SCRIPT_SCRIPT_TEST_SUPPORT_H

#include "data/FileManager.h"
#include "fixtures/GraphWriter.h"
#include "fixtures/ResourceMapWriter.h"
#include "script/Automat.h"
#include "script/AutomatData.h"
#include "script/AutomatState.h"
#include "script/Scriptable.h"
#include "support/TempAppFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

using fixtures::GraphWriter;
using Code = fixtures::GraphWriter::Code;

//! Writes graphs (and any other files) into a fresh application folder, maps them, and tears
//! down the automaton manager and the resource map after the test. Runners made by the test
//! must be destroyed before the fixture is.
class ScriptData : public testing::Test
{
protected:
	~ScriptData() override
	{
		Automat::DestroyMgr();
		FileManager::Destroy();
	}

	//! Adds a graph file named `fileName` ("Player.graphml"); call map() once all are added.
	void addGraph(const std::string& fileName, const GraphWriter& graph) { app.write(fileName, graph.bytes()); }
	void addFile(const std::string& fileName, const std::vector<uint8_t>& bytes) { app.write(fileName, bytes); }
	//! Maps every file written so far and loads the map.
	void map()
	{
		app.write(FileManager::MAPPING_FILE, fixtures::ResourceMapWriter::fromFolder(app.path("")).bytes());
		FileManager::Init();
		ASSERT_NE(FileManager::s_mgr, nullptr);
	}
	static int id(const char* name) { return FileManager::GetId(name); }

	TempAppFolder app;
};

//! A writable copy of assembled code, as the interpreter rewrites call sites in place.
inline std::vector<char> codeBytes(const Code& code)
{
	return std::vector<char>(code.bytes().begin(), code.bytes().end());
}

//! Runs assembled code on a runner and returns its value.
inline Token run(Scriptable& runner, const Code& code)
{
	std::vector<char> bytes = codeBytes(code);
	return runner.Execute(bytes.data(), static_cast<int>(bytes.size()));
}

#endif

//! Calls a runner's script function by name as the interpreter would, and returns what it pushed.
inline std::vector<Token> callFunction(Scriptable& runner, const char* name, std::vector<Token> args,
                                       std::vector<std::pair<const char*, Token>> kwargs = {})
{
	CallFunc call;
	call.funcName = name;
	for (const Token& arg : args)
		call.AddArg(arg);
	for (const auto& kw : kwargs)
		call.AddKwarg(kw.first, kw.second);
	const int global = Automat::FindFunction(name);
	EXPECT_GE(global, 0) << name;
	const int depth = runner.m_paramStack.Count();
	if (global >= 0)
		runner.FunctionCall(call, runner.m_globalFunctionIdx[global]);
	std::vector<Token> pushed(runner.m_paramStack.elems + depth, runner.m_paramStack.elems + runner.m_paramStack.Count());
	runner.m_paramStack.elemCount = depth;
	return pushed;
}

//! The single number a function pushed, or NaN when it pushed anything else.
inline float numberResult(const std::vector<Token>& pushed)
{
	return pushed.size() == 1 && pushed[0].IsNumber() ? pushed[0].number : NAN;
}

//! Names of the states entered in the runner's latest update, in order.
inline std::vector<std::string> enteredNow(const Scriptable& runner)
{
	return std::vector<std::string>(runner.m_enterNames, runner.m_enterNames + runner.m_numEnter);
}

//! Name of the current state of the runner's top automaton, or "" when none.
inline std::string currentState(Scriptable& runner)
{
	Automat* top = runner.GetCurrentAutomat();
	return top && top->m_state ? top->m_state->GetName() : "";
}
