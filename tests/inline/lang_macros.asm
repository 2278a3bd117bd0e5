; macros in the common syntax: NAME MACRO ... ENDM, called as NAME arg1,arg2
	org $1000
print	MACRO
	ldx #msg\@
	jsr puts
	bra skip\@
msg\@	fcc "\1"
	fcb 0
skip\@
	ENDM
delay: macro
	ldy #\1
loop	dey
	bne loop
	if \0>1
	ldaa #\2
	endif
	endm
pair MACRO
	psh\1
	mexit
	psh\2
	ENDM
both	MACRO
	fcb \1,\2
	MEND
; "\1" with a quoted argument gives the text between its quotes
	print "Enter: " ; @1000 => CE 10 08 16 10 25 20 08 45 6E 74 65 72 3A 20 00
; labels of the body are local to each expansion; \0 counts the arguments
	delay 100 ; @1010 => CD 00 64 03 26 FD
	delay 5,$20 ; @1016 => CD 00 05 03 26 FD 86 20
; MEXIT ends the expansion
	pair a,b ; @101E => 36
; an argument in <...> may hold commas; a quoted one keeps its quotes
	both <1,2>,3 ; @101F => 01 02 03
	both "AB",'C' ; @1022 => 41 42 43
puts	rts ; @1025 => 3D
;---
; a definition without its ENDM is reported at the end of the file
	org $1000
open	macro
	nop ; error: MACRO open without ENDM at end-of-file.
