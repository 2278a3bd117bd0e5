; the value texts that equ stores, as the listing shows them (the uses come
; first: a use after the definition would be substituted instead)
	fdb hex,neg,chr,dq,str,hexword,tee
hex	equ $10
neg	equ -1
chr	equ 'A'
dq	equ "A"
str	equ "hi there"
hexword	equ ff
expr	equ table+2
tee	equ 12t
five	equ 5 nop
none	equ
