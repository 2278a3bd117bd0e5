* # spellings and word conditionals around an include
#ifndef GUARD
GUARD	equ 1
#include "b.inc"
#else
	nop
#endif
	ifdef GUARD
	ldaa #VALUE
	endif
	if VALUE>2
	fcb 1
	else
	fcb 2
	endif
@@@@.
VALUE	equ 3
#if VALUE
	fcb VALUE
#endif
