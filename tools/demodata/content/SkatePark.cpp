// The demo skate park: three areas of boxes, a kicker, rails, a quarter pipe and a bowl, with its start point,
// spawn zones and zones.
#include "content/Content.h"

#include "DemoFolder.h"

#include "fixtures/SyntheticLevelWriter.h"

void addSkatePark(DemoFolder& folder)
{
	for (auto& file : fixtures::level::levelFiles(fixtures::level::skatePark(DEMO_PRS_TYPE)))
		folder.add(file.first, std::move(file.second));
}
