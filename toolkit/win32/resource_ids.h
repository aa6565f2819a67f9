#pragma once
// Resource identifiers shared by the resource script and the toolkit.

#define IDI_PROGRAM 1
