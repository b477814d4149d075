// SubSpinMenuFramework: one equipment carousel: every model of an element library loaded, their lock marks
// found, and a SpinMenu turning them, with the settled item reported once per change.
#ifndef GAME_MENUS_SUB_SPIN_MENU_FRAMEWORK_H
#define GAME_MENUS_SUB_SPIN_MENU_FRAMEWORK_H

#include "rect.h"

#include <vector>

namespace zaz
{
namespace scene
{
class ISceneNode;
} // namespace scene
} // namespace zaz

class SimpleAnimatedWorldObject;
class SpinMenu;

class SubSpinMenuFramework
{
public:
	//! Loads the library's models (a model that cannot be built leaves its place empty) and builds the
	//! carousel of the description file over them, in library order.
	SubSpinMenuFramework(const char* descriptionFile, const char* libraryFile);
	virtual ~SubSpinMenuFramework();
	SubSpinMenuFramework(const SubSpinMenuFramework&) = delete;
	SubSpinMenuFramework& operator=(const SubSpinMenuFramework&) = delete;

	//! The carousel's frame; m_isCurrentItemChanged is true in the one update where a step settled on a
	//! new position.
	virtual void Update();
	//! Shows position p at once (0 when p is not below m_numElements), without raising the change flag.
	void SetCurrentItem(unsigned position);

	SpinMenu* m_spinMenu = nullptr;
	unsigned m_numCarousselAttachNodes = 0;
	unsigned m_numElements = 0;
	std::vector<SimpleAnimatedWorldObject*> m_elements;
	std::vector<zaz::scene::ISceneNode*> m_elementSceneNode;
	//! Position to element; identity until a user writes it (before SetCurrentItem).
	std::vector<unsigned> m_arrangementMap;
	//! Each element's node "lock", or null.
	std::vector<zaz::scene::ISceneNode*> m_lockNode;
	unsigned m_currentElement = 0;
	bool m_isCurrentItemChanged = false;
	zaz::core::rect<int> m_rectElementCarroussel;

private:
	void loadElement(unsigned index, const char* mesh, const char* anim);
};

#endif
