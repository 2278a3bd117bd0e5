; where the caret stands, with tabs expanded to multiples of 8
	foo
	ldaa	#300
lab:	fcb	1,,2 ; this comment is not copied
		x
	ldaa #1 junk
	fcb "abc
 	 nop extra
	tfr pc,a
	bset $40,#$100
foo
	fdb nowhere
	fcb "a;b" ; the cut at the first semicolon ends the string
	ldaa 5,z
	ldaa	#$1G
ldaa #5
	lddaa #1
	ldaa 1+2 junk
	staa
