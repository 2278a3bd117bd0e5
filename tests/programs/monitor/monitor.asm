*****************************************************
* monitor: a small serial command loop
*****************************************************
	include	"regs.inc"
	xdef	start
	absentry start

RAMSTART equ	$0800
ROMSTART equ	$C000
BUSCLK	equ	8000000
BAUD	equ	9600
BUFLEN	equ	16
CR	equ	$0D
LF	equ	$0A
ENTRY	equ	4		; bytes per command entry
NCMDS	equ	4		; entries in the command table

	org	RAMSTART+$100
buf	ds	BUFLEN*2
count	ds.b	1
ptr	ds.w	1
stack	ds	$40
stktop:

	org	ROMSTART
start	lds	#stktop
	movb	#$FF,DDRB		; port B all outputs
	clr	PORTB
	ldd	#(BUSCLK/16)/BAUD
	std	SCIBD
	clr	SCICR1
	movb	#TE|RE,SCICR2
	ldaa	#(1<<3)|$80
	staa	FCLKDIV
	ldx	#banner
	bsr	puts
* command loop: read a letter, find it in the table, call its handler
	main:	bsr	getc
	cmpa	#'a'
	blo	find
	cmpa	#'z'
	bhi	find
	anda	#~$20		; to upper case
find	ldx	#cmds
	scan:	ldab	0,x
	beq	main
	cba
	beq	found
	leax	ENTRY,x
	cpx	#cmds+ENTRY*NCMDS
	blo	scan
	bra	main
found	ldx	2,x
	jsr	0,x
	bra	main

* handlers
cmd_led	ldaa	PORTB
	eora	#%00000001
	staa	PORTB
	rts
cmd_clr	ldx	#buf
	ldab	#BUFLEN*2
	clear:	clr	1,x+
	dbne	b,clear
	clr	count
	movw	#buf,ptr
	rts
cmd_help ldx	#cmds+2*ENTRY
	ldy	[2,x]
	ldx	#help
	bra	puts
cmd_halt bra	*

* output: puts sends the zero-terminated text at X, putc the byte in A
puts	ldaa	1,x+
	beq	done
	bsr	putc
	bra	puts
done	rts
putc	brclr	SCISR1,#TDRE,*
	staa	SCIDRL
	rts
getc	brclr	SCISR1,#RDRF,*
	ldaa	SCIDRL
	rts

* command table: letter, pad byte, handler
cmds	fcb	'L',0
	fdb	cmd_led
	db	'C',0
	dw	cmd_clr
	dc.b	'H',0
	dc.w	cmd_help
	dc.b	'Q',0
	dc.w	cmd_halt
	dc.b	0

banner	dc.b	"monitor v1",CR,LF,0
help	fcc	/L;C;H;Q/
	db	CR,LF,0
tail_end equ	*
	fdb	tail_end-banner

	org	$FFFE
	dw	start
	end
