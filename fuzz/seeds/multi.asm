first	nop
	org $FFFF
	fdb first
@@@@+
second	ldaa #1
first	nop
@@@@=
@@@@-
	swi
