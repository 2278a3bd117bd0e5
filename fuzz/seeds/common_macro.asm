* common-syntax macros: arguments, unique labels, MEXIT, nesting
delay	MACRO
	ldx #\1
loop	dbne x,loop
	if 1
	MEXIT
	endif
	ldaa #\2
	ENDM
print: MACRO
	fcc "\1"
	fcb \0
	jsr out\@
out\@	rts
	MEND
	org $C000
	delay 100
	delay $20,<3>
	print 'hi',"x,y"
	print
	ENDM
