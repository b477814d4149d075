// DemoContent: the table of every file the game reads from its data folder, with what reads it and when, and what
// writes it.
#ifndef DEMODATA_DEMO_CONTENT_H
#define DEMODATA_DEMO_CONTENT_H

#include "DemoFolder.h"

#include <cstddef>

class DemoContent
{
public:
	//! One kind of content: the files it makes, what in the game reads them, and the writer.
	struct Kind
	{
		const char* files;
		const char* readBy;
		const char* writtenWith;
		//! Adds the files to the folder; null for a file the game makes itself.
		void (*add)(DemoFolder& folder);
	};

	//! The table, in the order the kinds are added (the resource map last, over all the others).
	static const Kind* kinds(size_t& count);

	//! The whole demo data folder, made by every kind in table order.
	static DemoFolder build();
};

#endif
