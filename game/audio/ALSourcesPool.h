// ALSourcesPool: the pool of audio-library source handles from which every sound object takes one.
#ifndef GAME_AUDIO_AL_SOURCES_POOL_H
#define GAME_AUDIO_AL_SOURCES_POOL_H

#include <vector>

//! Slots 0 .. initial-1 start available, the rest not created; a slot gets its handle (its index + 1) when it is
//! first available. The first free index is the lowest slot not in use, the last-in-use index the highest in use.
class ALSourcesPool
{
public:
	enum ETemplateStatus
	{
		TEMPLATE_NOT_CREATED = -10,
		TEMPLATE_AVAILABLE = 0,
		TEMPLATE_DESTROYING_1 = 1,
		TEMPLATE_DESTROYING_2 = 2,
		TEMPLATE_DESTROYING_3 = 3,
		TEMPLATE_IN_USE = 4
	};
	static constexpr int DEFAULT_TOTAL = 50;
	static constexpr int DEFAULT_INITIAL = 30;

	ALSourcesPool(int total, int initial);

	//! A handle; 0 when every slot is taken.
	unsigned GetALSource();
	//! Gives a handle back; 0 and unknown handles are ignored.
	void ReleaseALSource(unsigned handle);
	void Update() {}

	int GetStatus(int slot) const { return m_pTemplateStatus[slot]; }
	int GetFirstFreeTemplate() const { return m_firstFreeTemplate; }
	int GetLastTemplateInUse() const { return m_lastTemplateInUse; }

private:
	std::vector<unsigned> m_pTemplates;
	int m_totalNbObjects;
	int m_initialNbObjects;
	int m_firstFreeTemplate = 0;
	int m_lastTemplateInUse = -1;
	std::vector<int> m_pTemplateStatus;
};

//! The pool CreateALSourcesPool made, or null.
extern ALSourcesPool* g_pALSourcesPool;
//! A pool of 50 slots, 30 of them available; the sound objects take their handles from it.
void CreateALSourcesPool();
void DestroyALSourcesPool();

#endif
