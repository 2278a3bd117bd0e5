; a name used but not defined, with exactly one symbol of the same name in
; other letter case: that symbol, with one warning at the first use
	org $1000
	jsr Delay ; @1000 => 16 10 0C | error: Warning: Delay taken as DELAY (defined at lang_case.asm:8).
	jsr Delay ; @1003 => 16 10 0C
	ldx #delay+1 ; @1006 => CE 10 0D | error: Warning: delay taken as DELAY (defined at lang_case.asm:8).
	jsr dup ; @1009 => 16 AA AA | error: Undefined symbol: dup (defined only in other letter case: Dup, DUP)
DELAY	rts ; @100C => 3D
Dup	rts ; @100D => 3D
DUP	rts ; @100E => 3D
;---
; a word read as a number or a register where a symbol differs from it only
; in letter case: that symbol was most likely meant
	org $1000
	jsr Face ; @1000 => 16 FA CE | error: Warning: Face read as a number; FACE is a symbol (defined at lang_case.asm:18).
	ldaa X ; @1003 => A6 00 | error: Warning: X read as a register; x is a symbol (defined at lang_case.asm:19).
	jsr Face ; @1005 => 16 FA CE
FACE	rts
x	fcb 0
