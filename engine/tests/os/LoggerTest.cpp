// Logger and printer: levels, the log-text event, the standard-output fallback, hints and wide texts.
#include "CLogger.h"
#include "osPrinter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zaz
{
namespace
{
class RecordingReceiver : public IEventReceiver
{
public:
	explicit RecordingReceiver(bool consume) : Consume(consume) {}

	// The return value decides what the logger does next: true means taken, and nothing is
	// printed; false lets the line go on to standard output. The text is copied into a
	// std::string, so it can be compared after the event is gone.
	bool OnEvent(const SEvent& event) override
	{
		EXPECT_EQ(EET_LOG_TEXT_EVENT, event.EventType);
		Texts.push_back(event.LogEvent.Text);
		Levels.push_back(event.LogEvent.Level);
		return Consume;
	}

	bool Consume;
	std::vector<std::string> Texts;
	std::vector<ELOG_LEVEL> Levels;
};

// Only lambdas without captures convert to this function pointer, which is why the logger is
// passed in as an argument.
std::string capturedOutputOf(void (*logSomething)(CLogger&), CLogger& logger)
{
	testing::internal::CaptureStdout();
	logSomething(logger);
	fflush(stdout);
	return testing::internal::GetCapturedStdout();
}

TEST(Logger, LinesBelowTheLevelProduceNothing)
{
	RecordingReceiver receiver(false);
	CLogger logger(&receiver);
	EXPECT_EQ(ELL_INFORMATION, logger.getLogLevel());
	logger.setLogLevel(ELL_WARNING);
	const std::string out = capturedOutputOf([](CLogger& l) { l.log("quiet", ELL_INFORMATION); }, logger);
	EXPECT_EQ("", out);
	EXPECT_TRUE(receiver.Texts.empty()) << "not even the event";

	logger.setLogLevel(ELL_NONE);
	EXPECT_EQ("", capturedOutputOf([](CLogger& l) { l.log("error", ELL_ERROR); }, logger));
}

TEST(Logger, ConsumingReceiverSuppressesOutput)
{
	RecordingReceiver receiver(true);
	CLogger logger(&receiver);
	EXPECT_EQ("", capturedOutputOf([](CLogger& l) { l.log("taken", ELL_WARNING); }, logger));
	ASSERT_EQ(1u, receiver.Texts.size());
	EXPECT_EQ("taken", receiver.Texts[0]);
	EXPECT_EQ(ELL_WARNING, receiver.Levels[0]);
}

TEST(Logger, UnconsumedOrUnreceivedLinesGoToStandardOutput)
{
	RecordingReceiver receiver(false);
	CLogger offered(&receiver);
	EXPECT_EQ("offered\n", capturedOutputOf([](CLogger& l) { l.log("offered"); }, offered));
	EXPECT_EQ(1u, receiver.Texts.size());

	CLogger alone(nullptr);
	EXPECT_EQ("alone\n", capturedOutputOf([](CLogger& l) { l.log("alone", ELL_ERROR); }, alone));
}

TEST(Logger, HintIsJoinedWithAColon)
{
	RecordingReceiver receiver(true);
	CLogger logger(&receiver);
	logger.log("a", "b", ELL_INFORMATION);
	// The cast picks the narrow overload, since a bare nullptr would fit the wide one as well. A
	// null hint still gets the colon and space.
	logger.log("a", static_cast<const c8*>(nullptr), ELL_INFORMATION);
	logger.log(L"wide", L"hint", ELL_ERROR);
	logger.log(L"x\u0141y", ELL_ERROR);
	// Wide characters are narrowed to their low byte: U+0141 becomes 0x41, so the last text is
	// xAy.
	const std::vector<std::string> expected = {"a: b", "a: ", "wide: hint", std::string("x") + static_cast<c8>(0x41) + "y"};
	EXPECT_EQ(expected, receiver.Texts);

	logger.setLogLevel(ELL_ERROR);
	// Both lines are below ELL_ERROR, so the count stays at the four above: the level holds for
	// hints and wide texts too.
	logger.log("a", "b", ELL_WARNING);
	logger.log(L"a", ELL_WARNING);
	EXPECT_EQ(4u, receiver.Texts.size());
}

TEST(Printer, ForwardsToTheInstalledLoggerOnly)
{
	// Printer::Logger is static and shared by the whole test program, so this test needs it to be
	// null at the start and sets it back before the end.
	ASSERT_EQ(nullptr, os::Printer::Logger);
	EXPECT_EQ(ELL_NONE, os::Printer::getLogLevel());
	testing::internal::CaptureStdout();
	os::Printer::log("dropped", ELL_ERROR);
	os::Printer::setLogLevel(ELL_INFORMATION);
	EXPECT_EQ("", testing::internal::GetCapturedStdout());

	RecordingReceiver receiver(true);
	CLogger* logger = new CLogger(&receiver);
	os::Printer::Logger = logger;
	os::Printer::setLogLevel(ELL_WARNING);
	EXPECT_EQ(ELL_WARNING, os::Printer::getLogLevel());
	os::Printer::log("kept", ELL_WARNING);
	os::Printer::log("file", "missing.bin", ELL_ERROR);
	os::Printer::log(L"wide", ELL_ERROR);
	os::Printer::log("below", ELL_INFORMATION);
	// Cleared before the drop, so that the static pointer is not left pointing at a logger that is
	// gone.
	os::Printer::Logger = nullptr;
	logger->drop();

	const std::vector<std::string> expected = {"kept", "file: missing.bin", "wide"};
	EXPECT_EQ(expected, receiver.Texts);
}

TEST(Printer, PrintWritesALine)
{
	testing::internal::CaptureStdout();
	os::Printer::print("line");
	os::Printer::print(nullptr);
	fflush(stdout);
	// The second line end comes from the null text, which prints as an empty line.
	EXPECT_EQ("line\n\n", testing::internal::GetCapturedStdout());
}
} // namespace
} // namespace zaz
