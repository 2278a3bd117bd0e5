; spellings of other dialects that real code uses
; the short accumulator spellings of some course code: rows of the mnemonic table
	org $1000
	lda #1 ; @1000 => 86 01
	ldb $40 ; => D6 40
	sta $1234 ; => 7A 12 34
	stb 2,x ; => 6B 02
	ora #$F0 ; => 8A F0
	orb [d,y] ; => EA EF
	STA tbl ; => 7A 10 10
tbl	fcb 0 ; @1010 => 00
;---
; && and || (1 or 0, both operands evaluated) below | with C's precedence
	org $1000
	fdb 2&&3,2&&0,0||0,0||5 ; @1000 => 00 01 00 00 00 00 00 01
	fdb 1||0&&0,(1||0)&&0,2|1&&4 ; => 00 01 00 00 00 01
	fdb 1==1&&2>1,0&&1/0 ; error: Division by zero.
	ldaa #lab&&1 ; => 86 01
lab	fcb 0
;---
; a constant 16-bit offset from $8000 to $FFFF wraps like an address (GNU's bytes)
	org $1000
	leax $F800,x ; @1000 => 1A E2 F8 00
	ldaa $8000,x ; => A6 E2 80 00
	ldaa $FFFF,sp ; => A6 F2 FF FF
	ldd [$FFFE,y] ; => EC EB FF FE
	staa $10000,x ; => - | error: Value $10000 is out of the 16-bit range
;---
; #include, #ifdef, #ifndef, #if, #else and #endif: the word spellings
	org $1000
#include "nosuch.inc" ; => - | error: Cannot open include file "nosuch.inc": No such file or directory (searched: .)
	#include nosuch.inc ; => - | error: Cannot open include file "nosuch.inc": No such file or directory (searched: .)
#ifdef NOPE
	nop ; => -
#else
	nop ; @1000 => A7
#endif
#ifndef NOPE
	swi ; @1001 => 3F
#endif
#if 1+1==2
	rts ; @1002 => 3D
#else
	nop ; => -
#endif
FLAG	equ 1
	#ifdef FLAG
	nop ; @1003 => A7
	#endif
#define X 1 ; error: Expected an instruction, found #define
;---
; an indented NAME EQU value defines NAME; an indented end: before a
; statement is a label
	org $1000
	WIDTH EQU 8
	ldaa #WIDTH ; @1000 => 86 08
	Width2 equ WIDTH*2
	ldaa #Width2 ; @1002 => 86 10
	WIDTH equ 9 ; error: Redefinition of symbol: WIDTH
	ldaa equ ; @1004 => B6 10 09
	end: bra end ; @1007 => 20 FE
equ	nop ; @1009 => A7
;---
; a $if whose branch a word else flipped is closed by endif too
	org $1000
$set YES
$if YES
	nop ; @1000 => A7
	else
	swi ; => -
	endif
	rts ; @1001 => 3D
$if NO
	else
	endif
	nop ; => -
$endif
	nop ; @1002 => A7
